#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/BaseTable.h"

// A play-time compliance account; ClientId is the compliance kit's game identifier.
class GameAntiaddictionTable : public BaseTable
{
public:
    static constexpr std::string_view TypeName = "GameAntiaddictionTable";

    std::string ClientId;
    std::string ClientToken;
    std::string Discription;

    void FromJson(const nlohmann::json& object);
};
