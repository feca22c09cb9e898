#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/BaseTable.h"
#include "infra/TableContainer.h"

// A play-time compliance account; ClientId is the compliance kit's game identifier.
class GameAntiaddictionTable : public BaseTable {
public:
    static constexpr std::string_view TypeName = "GameAntiaddictionTable";

    std::string ClientId;
    std::string ClientToken;
    std::string Discription;

    void FromJson(const nlohmann::json& object);
};

// The rows of the file "Jsons/GameAntiaddictionTable", in file order.
class GameAntiaddictionTables final : public TableContainer {
public:
    static constexpr std::string_view TypeName = "GameAntiaddictionTables";

    std::vector<GameAntiaddictionTable> GameAntiaddictionArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
