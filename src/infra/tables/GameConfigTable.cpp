/*
 * Copies one service configuration row from JSON; the ids of other tables are stored as plain
 * numbers, without checking here that the rows they refer to exist.
 */
#include "infra/tables/GameConfigTable.h"

#include "infra/tables/TableJson.h"

void GameConfigTable::FromJson(const nlohmann::json& object)
{
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "GameName", GameName);
    TableJson::Read(object, "System", System);
    TableJson::Read(object, "AnalysisId", AnalysisId);
    TableJson::Read(object, "CashId", CashId);
    TableJson::Read(object, "ChannelId", ChannelId);
    TableJson::Read(object, "AntiaddictionId", AntiaddictionId);
}
