/*
 * Copies one analytics account row from JSON, leaving a field as it was when its key is absent or
 * null.
 */
#include "infra/tables/GameAnalysisTable.h"

#include "infra/tables/TableJson.h"

void GameAnalysisTable::FromJson(const nlohmann::json& object)
{
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "AppKey", AppKey);
    TableJson::Read(object, "Discription", Discription);
    TableJson::Read(object, "TableName", TableName);
}
