/*
 * Builds the event container from JSON, naming its array by member pointer, and lists its rows in
 * DataArray.
 */
#include "infra/UmengEventsTables.h"

#include "infra/TableJson.h"

void UmengEventsTables::Init()
{
    InitRows(UmengEventsArray);
}

std::unique_ptr<BaseTable> UmengEventsTables::Create(const nlohmann::json& object)
{
    return TableJson::ReadContainer(object, "UmengEventsArray", &UmengEventsTables::UmengEventsArray);
}
