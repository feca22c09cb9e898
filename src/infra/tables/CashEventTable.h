#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/BaseTable.h"

// Advertising event codes (loaded when listed; the game reads none of it).
class CashEventTable : public BaseTable
{
public:
    static constexpr std::string_view TypeName = "CashEventTable";

    std::int32_t Type = 0;
    std::int32_t Codebit = 0;
    std::string Discription;

    void FromJson(const nlohmann::json& object);
};
