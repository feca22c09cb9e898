/*
 * Builds the container from a JSON object and, in a separate call, hands its rows to InitRows.
 */
#include "infra/AdsEventTables.h"

#include "infra/TableJson.h"

void AdsEventTables::Init()
{
    InitRows(AdsEventArray);
}

std::unique_ptr<BaseTable> AdsEventTables::Create(const nlohmann::json& object)
{
    return TableJson::ReadContainer(object, "AdsEventArray", &AdsEventTables::AdsEventArray);
}
