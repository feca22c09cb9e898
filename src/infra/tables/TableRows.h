#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/TableContainer.h"
#include "infra/tables/TableJson.h"

// The one container of a table file's rows, in file order; each table's container
// (GameConfigTables, ...) is a thin subclass that names itself and the file's array field and
// keeps that field's name as a reference to Rows:
//
//   class GameConfigTables final : public TableRows<GameConfigTables, GameConfigTable>
//   {
//   public:
//       static constexpr std::string_view TypeName = "GameConfigTables";
//       static constexpr std::string_view ArrayKey = "GameConfigArray";
//       std::vector<GameConfigTable>& GameConfigArray = Rows;
//   };
//
// Create reads {"Id": ..., ArrayKey: [rows]} (rows through Row::FromJson); Init fills DataArray
// with the rows in order.
template <class Container, class Row> class TableRows : public TableContainer
{
public:
    std::vector<Row> Rows;

    void Init() override { InitRows(Rows); }

    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object)
    {
        auto container = std::make_unique<Container>();
        TableJson::Read(object, "Id", container->Id);
        TableJson::ReadRows(object, Container::ArrayKey, container->Rows);
        return container;
    }
};
