/*
 * Reads one row by key, fills a container with such rows and points DataArray at them in Init.
 */
#include "infra/GameCashTable.h"

#include "infra/TableJson.h"

void GameCashTable::FromJson(const nlohmann::json& object) {
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "AppId", AppId);
    TableJson::Read(object, "Discription", Discription);
    TableJson::Read(object, "TableName", TableName);
}

void GameCashTables::Init() {
    // Must come before the loop because it clears DataArray: with two rows, a second Init still
    // leaves two pointers, not four.
    BaseTable::Init();
    for (auto& row : GameCashArray) DataArray.push_back(&row);
}

std::unique_ptr<BaseTable> GameCashTables::Create(const nlohmann::json& object) {
    auto table = std::make_unique<GameCashTables>();
    TableJson::Read(object, "Id", table->Id);
    TableJson::ReadRows(object, "GameCashArray", table->GameCashArray);
    return table;
}
