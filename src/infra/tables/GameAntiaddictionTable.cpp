/*
 * Copies one compliance account row from JSON; fields are read in turn, so a FormatError leaves
 * the earlier ones already set.
 */
#include "infra/tables/GameAntiaddictionTable.h"

#include "infra/tables/TableJson.h"

void GameAntiaddictionTable::FromJson(const nlohmann::json& object)
{
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "ClientId", ClientId);
    TableJson::Read(object, "ClientToken", ClientToken);
    TableJson::Read(object, "Discription", Discription);
}
