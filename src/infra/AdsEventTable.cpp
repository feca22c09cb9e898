/*
 * Fills one row from JSON by key, and builds the container whose DataArray is later pointed at its
 * own row vector.
 */
#include "infra/AdsEventTable.h"

#include "infra/TableJson.h"

void AdsEventTable::FromJson(const nlohmann::json& object) {
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "Level", Level);
    TableJson::Read(object, "CashEventId", CashEventId);
    TableJson::Read(object, "PlayAds", PlayAds);
    TableJson::Read(object, "PlayNum", PlayNum);
}

void AdsEventTables::Init() {
    BaseTable::Init();
    // DataArray gets addresses, not copies, so AdsEventArray must not grow or be reassigned
    // afterwards without another Init.
    for (auto& row : AdsEventArray) DataArray.push_back(&row);
}

std::unique_ptr<BaseTable> AdsEventTables::Create(const nlohmann::json& object) {
    auto table = std::make_unique<AdsEventTables>();
    TableJson::Read(object, "Id", table->Id);
    TableJson::ReadRows(object, "AdsEventArray", table->AdsEventArray);
    return table;
}
