#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/BaseTable.h"

struct TableKind;

// The table list "Jsons/TableConfig": the row types to load, in load order.
class TableConfig : public BaseTable
{
public:
    static constexpr std::string_view TypeName = "TableConfig";

    std::vector<std::string> tables;

    // The kind the table list is stored under; it is not one of the container kinds.
    static const TableKind& Kind();
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
