/*
 * Copies one row's fields from JSON by key and creates the container for such rows.
 */
#include "infra/GameAntiaddictionTable.h"

#include "infra/TableJson.h"

void GameAntiaddictionTable::FromJson(const nlohmann::json& object) {
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "ClientId", ClientId);
    TableJson::Read(object, "ClientToken", ClientToken);
    TableJson::Read(object, "Discription", Discription);
}

void GameAntiaddictionTables::Init() { InitRows(GameAntiaddictionArray); }

std::unique_ptr<BaseTable> GameAntiaddictionTables::Create(const nlohmann::json& object) {
    // The member pointer names the vector that receives the rows found under this key.
    return TableJson::ReadContainer(object, "GameAntiaddictionArray", &GameAntiaddictionTables::GameAntiaddictionArray);
}
