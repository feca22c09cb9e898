/*
 * Integer grid arithmetic that wraps in 32 bits, with conversions to directions, text and float
 * vectors. The operators compute in 64 bits and narrow through Wrap, and Next and Abs build on the
 * same helpers. Boundary and Round clamp to the 32-bit range instead.
 */
#include "core/data/Point.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/DirectionExtensions.h"

namespace Core::Data
{

namespace
{

// Two's complement wrapping arithmetic, as the coordinates are plain 32-bit integers.
constexpr std::int32_t Wrap(std::int64_t v)
{
    // Keeps the low 32 bits: 2147483647 + 1 becomes -2147483648. Going through unsigned types
    // makes each narrowing step plain modular arithmetic.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return Wrap(static_cast<std::int64_t>(a) + b);
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b)
{
    return Wrap(static_cast<std::int64_t>(a) - b);
}

constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b)
{
    // The product of two 32-bit values always fits in 64 bits, so only the narrowing wraps.
    return Wrap(static_cast<std::int64_t>(a) * b);
}

constexpr std::int32_t SignOf(std::int32_t v)
{
    return (v > 0) - (v < 0);
}

std::int32_t RoundCoordinate(float v)
{
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(v)) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    const double r = std::nearbyint(static_cast<double>(v));
    // Both limits are exact as doubles, whereas a float would round the upper one to 2147483648,
    // which no longer fits. Infinities clamp as well.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(r, lo, hi));
}

} // namespace

std::int32_t Point::GetHashCode() const
{
    // For (3,-1): 3 * 397 = 1191, and 1191 XOR -1 gives -1192.
    return WrapMul(x, 397) ^ y;
}

std::string Point::ToString() const
{
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

Point Point::Sign() const
{
    return {SignOf(x), SignOf(y)};
}

bool Point::IsDirection() const
{
    return x == 0 || y == 0;
}

Direction Point::ToDirection() const
{
    const auto& table = Directions();
    // Sign reduces any length to a unit step: (5,0) becomes (1,0) and gives Right, while (2,3)
    // becomes (1,1), which the table lacks.
    auto it = table.find(Sign());
    return it == table.end() ? Direction::None : it->second;
}

Point Point::Next(std::int32_t length, Direction direction) const
{
    // A negative length steps the opposite way, and a result past the 32-bit range wraps.
    return *this + length * DirectionExtensions::ToPoint(direction);
}

Point Point::Next(Point pos, std::int32_t length, Direction direction)
{
    return pos.Next(length, direction);
}

Point Point::Abs(Point point)
{
    // The absolute value of the smallest integer wraps onto itself, as it does for any
    // two's complement negation.
    return {point.x < 0 ? WrapSub(0, point.x) : point.x, point.y < 0 ? WrapSub(0, point.y) : point.y};
}

Point Point::Boundary(std::span<const Point> points)
{
    if (points.empty()) return Zero;
    // Held in 64 bits because a span can reach 4294967295, which is then cut to 2147483647. Points
    // (1,5) and (4,2) give (3,3).
    std::int64_t minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const Point& p : points)
    {
        minX = std::min<std::int64_t>(minX, p.x);
        maxX = std::max<std::int64_t>(maxX, p.x);
        minY = std::min<std::int64_t>(minY, p.y);
        maxY = std::max<std::int64_t>(maxY, p.y);
    }
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return {static_cast<std::int32_t>(std::min(maxX - minX, hi)),
            static_cast<std::int32_t>(std::min(maxY - minY, hi))};
}

Point Point::Round(glm::vec2 pos)
{
    return {RoundCoordinate(pos.x), RoundCoordinate(pos.y)};
}

glm::vec3 Point::ToVector3() const
{
    // A float holds integers exactly only up to 16777216 in magnitude; larger coordinates may be
    // rounded.
    return {static_cast<float>(x), static_cast<float>(y), 0.0f};
}

glm::vec2 Point::ToVector2() const
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

const std::unordered_map<Point, Direction>& Point::Directions()
{
    // Built on the first call, so static objects in other files can use it during their own
    // initialisation.
    static const std::unordered_map<Point, Direction> table{
        {Point{0, -1}, Direction::Down}, {Point{0, 1}, Direction::Up},   {Point{1, 0}, Direction::Right},
        {Point{-1, 0}, Direction::Left}, {Point{0, 0}, Direction::None},
    };
    return table;
}

Point operator+(Point a, Point b)
{
    return {WrapAdd(a.x, b.x), WrapAdd(a.y, b.y)};
}

Point operator-(Point a, Point b)
{
    return {WrapSub(a.x, b.x), WrapSub(a.y, b.y)};
}

Point operator*(Point a, std::int32_t k)
{
    return {WrapMul(a.x, k), WrapMul(a.y, k)};
}

Point operator*(std::int32_t k, Point a)
{
    return a * k;
}

} // namespace Core::Data
