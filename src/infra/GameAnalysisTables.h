/*
 * Declares the container for the rows; the forward header of the JSON library is enough here
 * because Create takes the object by reference.
 */
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "infra/GameAnalysisTable.h"
#include "infra/TableContainer.h"

// The rows of the file "Jsons/GameAnalysisTable", in file order.
class GameAnalysisTables final : public TableContainer
{
public:
    static constexpr std::string_view TypeName = "GameAnalysisTables";

    std::vector<GameAnalysisTable> GameAnalysisArray;

    void Init() override;
    static std::unique_ptr<BaseTable> Create(const nlohmann::json& object);
};
