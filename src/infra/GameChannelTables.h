/*
 * Declares the container that owns the channel rows by value; Create() makes it from JSON, and
 * Init() must follow the filling of the array, whose element addresses it records.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/GameChannelTable.h"
#include "infra/TableContainer.h"

// The rows of the file "Jsons/GameChannelTable", in file order.
class GameChannelTables final : public TableContainer
{
public:
    static constexpr std::string_view TypeName = "GameChannelTables";

    std::vector<GameChannelTable> GameChannelArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
