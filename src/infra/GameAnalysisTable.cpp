/*
 * Reads one row by key and assembles the container in two steps: Create fills the vector, then
 * Init lists its rows in DataArray.
 */
#include "infra/GameAnalysisTable.h"

#include "infra/TableJson.h"

void GameAnalysisTable::FromJson(const nlohmann::json& object) {
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "AppKey", AppKey);
    TableJson::Read(object, "Discription", Discription);
    TableJson::Read(object, "TableName", TableName);
}

void GameAnalysisTables::Init() {
    BaseTable::Init();
    for (auto& row : GameAnalysisArray) DataArray.push_back(&row);
}

std::unique_ptr<BaseTable> GameAnalysisTables::Create(const nlohmann::json& object) {
    auto table = std::make_unique<GameAnalysisTables>();
    TableJson::Read(object, "Id", table->Id);
    TableJson::ReadRows(object, "GameAnalysisArray", table->GameAnalysisArray);
    // Ownership passes to the caller as a BaseTable pointer; Init is not called here, so that is
    // left to be done.
    return table;
}
