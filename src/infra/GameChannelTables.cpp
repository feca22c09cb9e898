/*
 * Builds the channel container from JSON, naming its array by member pointer, and lists its rows
 * in DataArray.
 */
#include "infra/GameChannelTables.h"

#include "infra/TableJson.h"

void GameChannelTables::Init()
{
    InitRows(GameChannelArray);
}

std::unique_ptr<BaseTable> GameChannelTables::Create(const nlohmann::json& object)
{
    return TableJson::ReadContainer(object, "GameChannelArray", &GameChannelTables::GameChannelArray);
}
