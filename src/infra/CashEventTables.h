/*
 * Declares the container that keeps its rows in a vector of its own; the factory needs no existing
 * instance and gives the caller ownership of the result.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/CashEventTable.h"
#include "infra/TableContainer.h"

// The rows of the file "Jsons/CashEventTable", in file order.
class CashEventTables final : public TableContainer
{
public:
    static constexpr std::string_view TypeName = "CashEventTables";

    std::vector<CashEventTable> CashEventArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
