#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/BaseTable.h"

// Advertising events by level (loaded when listed; the game reads none of it).
class AdsEventTable : public BaseTable
{
public:
    static constexpr std::string_view TypeName = "AdsEventTable";

    std::int32_t Level = 0;
    std::int32_t CashEventId = 0;
    bool PlayAds = false;
    std::int32_t PlayNum = 0;

    void FromJson(const nlohmann::json& object);
};
