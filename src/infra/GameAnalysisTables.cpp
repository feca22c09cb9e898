/*
 * Creates the container from JSON and leaves the handling of its filled row vector to InitRows.
 */
#include "infra/GameAnalysisTables.h"

#include "infra/TableJson.h"

void GameAnalysisTables::Init()
{
    InitRows(GameAnalysisArray);
}

std::unique_ptr<BaseTable> GameAnalysisTables::Create(const nlohmann::json& object)
{
    return TableJson::ReadContainer(object, "GameAnalysisArray", &GameAnalysisTables::GameAnalysisArray);
}
