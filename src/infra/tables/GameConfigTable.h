#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/BaseTable.h"

// One service configuration of the build: the game's name, the system it targets (0 Android,
// 1 iOS) and the ids of the rows it uses in the analysis, cash (advertising), channel and
// play-time compliance tables.
class GameConfigTable : public BaseTable
{
public:
    static constexpr std::string_view TypeName = "GameConfigTable";

    std::string GameName;
    std::int32_t System = 0;
    std::int32_t AnalysisId = 0;
    std::int32_t CashId = 0;
    std::int32_t ChannelId = 0;
    std::int32_t AntiaddictionId = 0;

    void FromJson(const nlohmann::json& object);
};
