/*
 * Turns a JSON object into a container of rows, then lets Init pass them on to InitRows.
 */
#include "infra/GameAntiaddictionTables.h"

#include "infra/TableJson.h"

void GameAntiaddictionTables::Init()
{
    InitRows(GameAntiaddictionArray);
}

std::unique_ptr<BaseTable> GameAntiaddictionTables::Create(const nlohmann::json& object)
{
    // The key and the member pointer must name the same row list.
    return TableJson::ReadContainer(object, "GameAntiaddictionArray",
                                    &GameAntiaddictionTables::GameAntiaddictionArray);
}
