/*
 * Copies one event code row from JSON; a value of the wrong type throws FormatError.
 */
#include "infra/tables/CashEventTable.h"

#include "infra/tables/TableJson.h"

void CashEventTable::FromJson(const nlohmann::json& object)
{
    TableJson::Read(object, "Id", Id);
    TableJson::Read(object, "Type", Type);
    TableJson::Read(object, "Codebit", Codebit);
    TableJson::Read(object, "Discription", Discription);
}
