/*
 * Declares the container that owns its rows; Create is static and makes the instance, on which
 * Init is then called through the overridden virtual method.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/GameCashTable.h"
#include "infra/TableContainer.h"

// The rows of the file "Jsons/GameCashTable", in file order.
class GameCashTables final : public TableContainer
{
public:
    static constexpr std::string_view TypeName = "GameCashTables";

    std::vector<GameCashTable> GameCashArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
