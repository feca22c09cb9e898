/*
 * Builds the table list from JSON and supplies the kind that pairs its type name with Create().
 */
#include "infra/tables/TableConfig.h"

#include "infra/tables/TableJson.h"
#include "infra/tables/TableKind.h"

const TableKind& TableConfig::Kind()
{
    // Made on the first call and shared by later ones, so the returned reference stays valid.
    static const TableKind kind{TypeName, &TableConfig::Create};
    return kind;
}

std::unique_ptr<BaseTable> TableConfig::Create(const nlohmann::json& object)
{
    auto config = std::make_unique<TableConfig>();
    TableJson::Read(object, "Id", config->Id);
    TableJson::Read(object, "tables", config->tables);
    return config;
}
