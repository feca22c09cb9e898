/*
 * Declares the container that owns the configuration rows by value; Init() records the addresses
 * of its elements, so it has to run again if the array changes size.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/GameConfigTable.h"
#include "infra/TableContainer.h"

// The rows of the file "Jsons/GameConfigTable", in file order.
class GameConfigTables final : public TableContainer
{
public:
    static constexpr std::string_view TypeName = "GameConfigTables";

    std::vector<GameConfigTable> GameConfigArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
