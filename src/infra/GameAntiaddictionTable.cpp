#include "infra/GameAntiaddictionTable.h"

#include "infra/TableJson.h"

void GameAntiaddictionTable::FromJson(const nlohmann::json& object) {
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "ClientId", ClientId);
    TableJson::Read(object, "ClientToken", ClientToken);
    TableJson::Read(object, "Discription", Discription);
}

void GameAntiaddictionTables::Init() {
    BaseTable::Init();
    for (auto& row : GameAntiaddictionArray) DataArray.push_back(&row);
}

std::unique_ptr<BaseTable> GameAntiaddictionTables::Create(const nlohmann::json& object) {
    auto table = std::make_unique<GameAntiaddictionTables>();
    TableJson::Read(object, "Id", table->Id);
    TableJson::ReadRows(object, "GameAntiaddictionArray", table->GameAntiaddictionArray);
    return table;
}
