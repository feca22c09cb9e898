/*
 * Copies one row's fields out of JSON by key and builds the container that holds such rows.
 */
#include "infra/CashEventTable.h"

#include "infra/TableJson.h"

void CashEventTable::FromJson(const nlohmann::json& object) {
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "Type", Type);
    TableJson::Read(object, "Codebit", Codebit);
    // The string is the JSON key, so it can change only together with the data.
    TableJson::Read(object, "Discription", Discription);
}

void CashEventTables::Init() { InitRows(CashEventArray); }

std::unique_ptr<BaseTable> CashEventTables::Create(const nlohmann::json& object) {
    return TableJson::ReadContainer(object, "CashEventArray", &CashEventTables::CashEventArray);
}
