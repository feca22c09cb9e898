#pragma once
#include <vector>

#include "infra/tables/BaseTable.h"

// Base of the containers that hold one table file's rows. DataArray points into the container's
// own array, so a container is never copied or moved once built.
class TableContainer : public BaseTable
{
public:
    TableContainer() = default;
    TableContainer(const TableContainer&) = delete;
    TableContainer& operator=(const TableContainer&) = delete;
    ~TableContainer() override = default;

protected:
    // Starts DataArray afresh with the rows, in order.
    template <class Row> void InitRows(std::vector<Row>& rows)
    {
        BaseTable::Init();
        DataArray.reserve(rows.size());
        for (auto& row : rows)
            DataArray.push_back(&row);
    }
};
