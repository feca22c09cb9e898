/*
 * Builds direction lists as fresh vectors; Orthagonal of None gives None twice, since None does
 * not turn.
 */
#include "core/data/Directions.h"

#include "core/data/DirectionExtensions.h"

namespace Core::Data
{

std::vector<Direction> Directions::All()
{
    return {DirectionList.begin(), DirectionList.end()};
}

std::vector<Direction> Directions::Orthagonal(Direction direction)
{
    return {DirectionExtensions::Rotated(direction, 1), DirectionExtensions::Rotated(direction, -1)};
}

} // namespace Core::Data
