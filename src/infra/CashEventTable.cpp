#include "infra/CashEventTable.h"

#include "infra/TableJson.h"

void CashEventTable::FromJson(const nlohmann::json& object) {
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "Type", Type);
    TableJson::Read(object, "Codebit", Codebit);
    TableJson::Read(object, "Discription", Discription);
}

void CashEventTables::Init() {
    BaseTable::Init();
    for (auto& row : CashEventArray) DataArray.push_back(&row);
}

std::unique_ptr<BaseTable> CashEventTables::Create(const nlohmann::json& object) {
    auto table = std::make_unique<CashEventTables>();
    TableJson::Read(object, "Id", table->Id);
    TableJson::ReadRows(object, "CashEventArray", table->CashEventArray);
    return table;
}
