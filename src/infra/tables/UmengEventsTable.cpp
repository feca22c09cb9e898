/*
 * Copies one JSON object into a row, Id going to the inherited field and the rest to its own.
 */
#include "infra/tables/UmengEventsTable.h"

#include "infra/tables/TableJson.h"

void UmengEventsTable::FromJson(const nlohmann::json& object)
{
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "Level", Level);
    TableJson::Read(object, "EventId", EventId);
    TableJson::Read(object, "ResetNum", ResetNum);
    TableJson::Read(object, "AdsReset", AdsReset);
}
