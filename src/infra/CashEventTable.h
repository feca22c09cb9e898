#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/BaseTable.h"
#include "infra/TableContainer.h"

// Advertising event codes (loaded when listed; the game reads none of it).
class CashEventTable : public BaseTable {
public:
    static constexpr std::string_view TypeName = "CashEventTable";

    std::int32_t Type = 0;
    std::int32_t Codebit = 0;
    std::string Discription;

    void FromJson(const nlohmann::json& object);
};

// The rows of the file "Jsons/CashEventTable", in file order.
class CashEventTables final : public TableContainer {
public:
    static constexpr std::string_view TypeName = "CashEventTables";

    std::vector<CashEventTable> CashEventArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
