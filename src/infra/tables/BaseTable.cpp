/*
 * Empties the row list so that a container can be initialised repeatedly without listing rows
 * twice.
 */
#include "infra/tables/BaseTable.h"

void BaseTable::Init()
{
    DataArray.clear();
}
