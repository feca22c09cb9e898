#pragma once

#include <array>
#include <vector>

#include "core/data/Direction.h"

namespace Core::Data
{

// The canonical list of the four grid directions. Its order fixes the order in which fields
// are built around a new node.
class Directions
{
public:
    Directions() = delete;

    static constexpr std::array<Direction, 4> DirectionList{Direction::Up, Direction::Down, Direction::Left,
                                                            Direction::Right};

    // A fresh list [Up, Down, Left, Right]; callers may change it.
    static std::vector<Direction> All();

    // The two perpendicular directions: one quarter turn counter-clockwise, then clockwise.
    // For Up that is [Left, Right].
    static std::vector<Direction> Orthagonal(Direction direction);
};

} // namespace Core::Data
