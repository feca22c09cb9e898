#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/data/Direction.h"
#include "core/data/Point.h"

namespace Core::Data
{

// A grid point together with a direction looked at from there: the key of a field as seen
// from one of its end nodes, and the stored form of an arc.
struct PointDir
{
    Data::Point Point;
    Data::Direction Direction = Data::Direction::None;

    constexpr PointDir() = default;
    constexpr PointDir(Data::Point point, Data::Direction direction) : Point(point), Direction(direction) {}

    friend constexpr bool operator==(const PointDir&, const PointDir&) = default;

    // ((x * 397) XOR y) * 397 XOR direction, in wrapping 32-bit arithmetic.
    std::int32_t GetHashCode() const;

    // "{(x,y), Name}", e.g. {(0,2), Up}.
    std::string ToString() const;

    // The same point looking the other way.
    PointDir Opposite() const;
};

} // namespace Core::Data

template <> struct std::hash<Core::Data::PointDir>
{
    std::size_t operator()(const Core::Data::PointDir& p) const noexcept
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(p.GetHashCode()));
    }
};
