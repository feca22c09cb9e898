#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "infra/tables/BaseTable.h"

// An advertising account; AppId is the advertising application id.
class GameCashTable : public BaseTable
{
public:
    static constexpr std::string_view TypeName = "GameCashTable";

    std::int32_t AppId = 0;
    std::string Discription;
    std::string TableName;

    void FromJson(const nlohmann::json& object);
};
