#pragma once

#include <cstdint>

namespace Core::Data
{

// The four grid directions. The numeric values are stored (as integers) by the presentation
// code and the names are what the level file writes.
enum class Direction : std::int32_t
{
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
};

} // namespace Core::Data
