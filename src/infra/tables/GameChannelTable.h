/*
 * Declares the channel row, whose inherited Id is what GameConfigTable::ChannelId refers to; its
 * text fields stay empty when JSON omits them.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/BaseTable.h"

// A distribution channel; Discription names it.
class GameChannelTable : public BaseTable
{
public:
    static constexpr std::string_view TypeName = "GameChannelTable";

    std::string ClientId;
    std::string ClientToken;
    std::string Discription;

    void FromJson(const nlohmann::json& object);
};
