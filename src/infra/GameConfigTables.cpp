/*
 * Builds the configuration container from JSON, naming its array by member pointer, and lists its
 * rows.
 */
#include "infra/GameConfigTables.h"

#include "infra/TableJson.h"

void GameConfigTables::Init()
{
    InitRows(GameConfigArray);
}

std::unique_ptr<BaseTable> GameConfigTables::Create(const nlohmann::json& object)
{
    return TableJson::ReadContainer(object, "GameConfigArray", &GameConfigTables::GameConfigArray);
}
