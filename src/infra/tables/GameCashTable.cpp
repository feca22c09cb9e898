/*
 * Copies one advertising account row from JSON; AppId must be a whole number within int32.
 */
#include "infra/tables/GameCashTable.h"

#include "infra/tables/TableJson.h"

void GameCashTable::FromJson(const nlohmann::json& object)
{
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "AppId", AppId);
    TableJson::Read(object, "Discription", Discription);
    TableJson::Read(object, "TableName", TableName);
}
