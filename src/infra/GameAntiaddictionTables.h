/*
 * Declares the container that holds its rows by value, so they live exactly as long as it does
 * unless the vector itself is changed; Create returns it as a BaseTable.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/GameAntiaddictionTable.h"
#include "infra/TableContainer.h"

// The rows of the file "Jsons/GameAntiaddictionTable", in file order.
class GameAntiaddictionTables final : public TableContainer
{
public:
    static constexpr std::string_view TypeName = "GameAntiaddictionTables";

    std::vector<GameAntiaddictionTable> GameAntiaddictionArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
