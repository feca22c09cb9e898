/*
 * Empties DataArray, so a derived Init that appends its rows afterwards can run again without
 * duplicates.
 */
#include "infra/BaseTable.h"

void BaseTable::Init()
{
    DataArray.clear();
}
