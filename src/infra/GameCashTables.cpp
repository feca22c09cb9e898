/*
 * Creates the container from the JSON row list and has Init give that list to InitRows.
 */
#include "infra/GameCashTables.h"

#include "infra/TableJson.h"

void GameCashTables::Init()
{
    InitRows(GameCashArray);
}

std::unique_ptr<BaseTable> GameCashTables::Create(const nlohmann::json& object)
{
    return TableJson::ReadContainer(object, "GameCashArray", &GameCashTables::GameCashArray);
}
