#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/data/Direction.h"

namespace Core::Data
{

// An integer grid coordinate: x grows to the right, y upward.
//
// Arithmetic wraps around in 32 bits (two's complement), so coordinates read from a level file
// near the ends of the integer range never cause undefined behaviour; code that walks the grid
// (the field builder) checks the range itself where a wrap would join far-apart points.
struct Point
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(std::int32_t px, std::int32_t py) : x(px), y(py) {}

    static const Point Zero;
    static const Point One;
    static const Point Up;
    static const Point Down;
    static const Point Left;
    static const Point Right;

    friend constexpr bool operator==(const Point&, const Point&) = default;

    // (x * 397) XOR y, in wrapping 32-bit arithmetic.
    std::int32_t GetHashCode() const;

    // "(x,y)", e.g. (3,-1).
    std::string ToString() const;

    // Componentwise sign: each coordinate -1, 0 or +1.
    Point Sign() const;
    // True when x or y is 0; (0,0) counts as a direction.
    bool IsDirection() const;
    // The direction of Sign(); a diagonal point gives None.
    Direction ToDirection() const;

    // This point plus length steps in `direction`.
    Point Next(std::int32_t length, Direction direction) const;
    static Point Next(Point pos, std::int32_t length, Direction direction);

    static Point Abs(Point point);
    // (max x - min x, max y - min y) of the points; (0,0) for none. A span wider than the
    // 32-bit range is clamped to the largest value rather than wrapping negative.
    static Point Boundary(std::span<const Point> points);
    // Each coordinate rounded to the nearest integer, halves to even; NaN gives 0 and values
    // outside the 32-bit range are clamped.
    static Point Round(glm::vec2 pos);

    glm::vec3 ToVector3() const;
    glm::vec2 ToVector2() const;

    // The point-to-direction table: the unit steps and (0,0).
    static const std::unordered_map<Point, Direction>& Directions();
};

// Defined here rather than in a source file, so other files' static objects may use them.
inline constexpr Point Point::Zero{0, 0};
inline constexpr Point Point::One{1, 1};
inline constexpr Point Point::Up{0, 1};
inline constexpr Point Point::Down{0, -1};
inline constexpr Point Point::Left{-1, 0};
inline constexpr Point Point::Right{1, 0};

Point operator+(Point a, Point b);
Point operator-(Point a, Point b);
Point operator*(Point a, std::int32_t k);
Point operator*(std::int32_t k, Point a);

} // namespace Core::Data

template <> struct std::hash<Core::Data::Point>
{
    std::size_t operator()(const Core::Data::Point& p) const noexcept
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(p.GetHashCode()));
    }
};
