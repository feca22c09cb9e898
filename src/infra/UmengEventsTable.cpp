/*
 * Copies one event row out of its JSON object and builds the container of such rows, whose pointer
 * list Init() makes from the filled array.
 */
#include "infra/UmengEventsTable.h"

#include "infra/TableJson.h"

void UmengEventsTable::FromJson(const nlohmann::json& object) {
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "Level", Level);
    TableJson::Read(object, "EventId", EventId);
    TableJson::Read(object, "ResetNum", ResetNum);
    TableJson::Read(object, "AdsReset", AdsReset);
}

void UmengEventsTables::Init() {
    // Clears DataArray first, so that a second Init() does not list each row twice.
    BaseTable::Init();
    for (auto& row : UmengEventsArray) DataArray.push_back(&row);
}

std::unique_ptr<BaseTable> UmengEventsTables::Create(const nlohmann::json& object) {
    auto table = std::make_unique<UmengEventsTables>();
    TableJson::Read(object, "Id", table->Id);
    TableJson::ReadRows(object, "UmengEventsArray", table->UmengEventsArray);
    return table;
}
