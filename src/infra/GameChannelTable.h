/*
 * Declares a channel row and the container that owns such rows by value: Create() fills the array
 * from JSON, and Init() then lists the addresses of its elements in DataArray.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/BaseTable.h"
#include "infra/TableContainer.h"

// A distribution channel; Discription names it.
class GameChannelTable : public BaseTable {
public:
    static constexpr std::string_view TypeName = "GameChannelTable";

    std::string ClientId;
    std::string ClientToken;
    std::string Discription;

    void FromJson(const nlohmann::json& object);
};

// The rows of the file "Jsons/GameChannelTable", in file order.
class GameChannelTables final : public TableContainer {
public:
    static constexpr std::string_view TypeName = "GameChannelTables";

    // Adding or removing rows calls for another Init(), since DataArray keeps addresses into this
    // vector.
    std::vector<GameChannelTable> GameChannelArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
