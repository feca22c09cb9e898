/*
 * Reads the rows from JSON into a new container, whose Init passes that same vector to InitRows.
 */
#include "infra/CashEventTables.h"

#include "infra/TableJson.h"

void CashEventTables::Init()
{
    InitRows(CashEventArray);
}

std::unique_ptr<BaseTable> CashEventTables::Create(const nlohmann::json& object)
{
    return TableJson::ReadContainer(object, "CashEventArray", &CashEventTables::CashEventArray);
}
