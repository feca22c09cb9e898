#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/BaseTable.h"

// Analytics event names by level (loaded when listed; the game reads none of it).
class UmengEventsTable : public BaseTable
{
public:
    static constexpr std::string_view TypeName = "UmengEventsTable";

    std::int32_t Level = 0;
    std::string EventId;
    std::string ResetNum;
    std::string AdsReset;

    void FromJson(const nlohmann::json& object);
};
