/*
 * Hashes, prints and reverses a point-and-direction pair, leaving the work on each half to Point
 * and DirectionExtensions.
 */
#include "core/data/PointDir.h"

#include "core/data/DirectionExtensions.h"

namespace Core::Data
{

std::int32_t PointDir::GetHashCode() const
{
    // Unsigned arithmetic makes the multiplication wrap; signed overflow would be undefined.
    const auto h = static_cast<std::uint32_t>(Point.GetHashCode()) * 397u;
    return static_cast<std::int32_t>(h ^ static_cast<std::uint32_t>(Direction));
}

std::string PointDir::ToString() const
{
    return "{" + Point.ToString() + ", " + std::string(DirectionExtensions::ToString(Direction)) + "}";
}

PointDir PointDir::Opposite() const
{
    return {Point, DirectionExtensions::Opposite(Direction)};
}

} // namespace Core::Data
