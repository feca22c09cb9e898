/*
 * Declares a row of text settings and the container that owns such rows; the container is created
 * from JSON first, and its Init then makes the rows reachable through DataArray.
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

// An analytics account.
class GameAnalysisTable : public BaseTable {
public:
    static constexpr std::string_view TypeName = "GameAnalysisTable";

    std::string AppKey;
    std::string Discription;
    std::string TableName;

    void FromJson(const nlohmann::json& object);
};

// The rows of the file "Jsons/GameAnalysisTable", in file order.
class GameAnalysisTables final : public TableContainer {
public:
    static constexpr std::string_view TypeName = "GameAnalysisTables";

    // Init may keep the addresses of these elements, so finish changing the vector before calling
    // it.
    std::vector<GameAnalysisTable> GameAnalysisArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
