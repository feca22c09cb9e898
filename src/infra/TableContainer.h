#pragma once
#include "infra/BaseTable.h"

// Base of the containers that hold one table file's rows. DataArray points into the container's
// own array, so a container is never copied or moved once built.
class TableContainer : public BaseTable {
public:
    TableContainer() = default;
    TableContainer(const TableContainer&) = delete;
    TableContainer& operator=(const TableContainer&) = delete;
    ~TableContainer() override = default;
};
