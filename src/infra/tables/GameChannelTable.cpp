/*
 * Copies one channel row from JSON; ClientId has to be a JSON string, as a bare number throws
 * FormatError.
 */
#include "infra/tables/GameChannelTable.h"

#include "infra/tables/TableJson.h"

void GameChannelTable::FromJson(const nlohmann::json& object)
{
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "ClientId", ClientId);
    TableJson::Read(object, "ClientToken", ClientToken);
    TableJson::Read(object, "Discription", Discription);
}
