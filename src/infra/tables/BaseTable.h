#pragma once
// Base of every configuration table object: the rows of a table and the containers that hold
// one table file's rows.
#include <cstdint>
#include <vector>

class BaseTable
{
public:
    BaseTable() = default;
    BaseTable(const BaseTable&) = default;
    BaseTable& operator=(const BaseTable&) = default;
    BaseTable(BaseTable&&) = default;
    BaseTable& operator=(BaseTable&&) = default;
    virtual ~BaseTable() = default;

    // Identifier of a row; lookups by id take the first row that has it.
    std::int32_t Id = 0;

    // On a container: its rows in file order (they live in the container's own array field).
    std::vector<BaseTable*> DataArray;

    // Starts the row list empty; a container then appends its rows.
    virtual void Init();
};
