/*
 * Fills a channel row from its JSON object and builds the container that owns such rows, whose
 * pointer list is made separately by Init().
 */
#include "infra/GameChannelTable.h"

#include "infra/TableJson.h"

void GameChannelTable::FromJson(const nlohmann::json& object) {
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "ClientId", ClientId);
    TableJson::Read(object, "ClientToken", ClientToken);
    TableJson::Read(object, "Discription", Discription);
}

void GameChannelTables::Init() {
    BaseTable::Init();
    // Adding rows to GameChannelArray after this can move them and leave these pointers dangling.
    for (auto& row : GameChannelArray) DataArray.push_back(&row);
}

std::unique_ptr<BaseTable> GameChannelTables::Create(const nlohmann::json& object) {
    auto table = std::make_unique<GameChannelTables>();
    TableJson::Read(object, "Id", table->Id);
    TableJson::ReadRows(object, "GameChannelArray", table->GameChannelArray);
    return table;
}
