#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/BaseTable.h"
#include "infra/TableContainer.h"

// An advertising account; AppId is the advertising application id.
class GameCashTable : public BaseTable {
public:
    static constexpr std::string_view TypeName = "GameCashTable";

    std::int32_t AppId = 0;
    std::string Discription;
    std::string TableName;

    void FromJson(const nlohmann::json& object);
};

// The rows of the file "Jsons/GameCashTable", in file order.
class GameCashTables final : public TableContainer {
public:
    static constexpr std::string_view TypeName = "GameCashTables";

    std::vector<GameCashTable> GameCashArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
