/*
 * Copies one advertising event row out of its JSON object; a key that is absent or null leaves its
 * field unchanged.
 */
#include "infra/tables/AdsEventTable.h"

#include "infra/tables/TableJson.h"

void AdsEventTable::FromJson(const nlohmann::json& object)
{
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "Level", Level);
    TableJson::Read(object, "CashEventId", CashEventId);
    TableJson::Read(object, "PlayAds", PlayAds);
    TableJson::Read(object, "PlayNum", PlayNum);
}
