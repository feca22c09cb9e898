#pragma once

#include <cstdint>

#include "core/data/Direction.h"
#include "core/data/Point.h"

namespace Core::Items
{

// The common read-only view of nodes, fields and arcs.
class IBoardItem
{
public:
    virtual ~IBoardItem() = default;

    virtual Core::Data::Point Position() const = 0;
    virtual std::int32_t Length() const = 0;
    virtual Core::Data::Direction Direction() const = 0;
    virtual bool IsEnabled() const = 0;

protected:
    IBoardItem() = default;
    IBoardItem(const IBoardItem&) = default;
    IBoardItem& operator=(const IBoardItem&) = default;
};

} // namespace Core::Items
