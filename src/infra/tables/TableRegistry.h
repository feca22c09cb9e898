#pragma once
#include <span>
#include <string_view>

#include "infra/tables/TableKind.h"

// The container kinds the loader knows, by container name ("GameConfigTables", ...). The
// container of a row type is always the row type's name followed by "s".
class TableRegistry
{
public:
    // The container kind of that name, or none.
    static const TableKind* Find(std::string_view containerName);
    static std::span<const TableKind> Kinds();
};
