/*
 * Answers questions about a direction mostly from one constant table. Lookups go through RowOf,
 * which sends values outside the enumeration to the None row. The row order must match the
 * enumeration's numeric values, because RowOf indexes by value and Parse turns a row index back
 * into a direction.
 */
#include "core/data/DirectionExtensions.h"

#include <array>
#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace Core::Data
{

namespace
{

struct Row
{
    Direction opposite;
    Point point;
    Direction rotated; // a quarter turn counter-clockwise
    glm::vec3 vector;
    float rotation; // degrees about z
    glm::vec3 axis;
    std::string_view name;
};

// Indexed by the direction's value: None, Up, Down, Left, Right.
constexpr std::array<Row, 5> Table{{
    {Direction::None, {0, 0}, Direction::None, {0, 0, 0}, 0.0f, {0, 0, 0}, "None"},
    {Direction::Down, {0, 1}, Direction::Left, {0, 1, 0}, 90.0f, {1, 0, 0}, "Up"},
    {Direction::Up, {0, -1}, Direction::Right, {0, -1, 0}, 270.0f, {-1, 0, 0}, "Down"},
    {Direction::Right, {-1, 0}, Direction::Down, {-1, 0, 0}, 180.0f, {0, 1, 0}, "Left"},
    {Direction::Left, {1, 0}, Direction::Up, {1, 0, 0}, 0.0f, {0, -1, 0}, "Right"},
}};

const Row& RowOf(Direction direction)
{
    // Going through unsigned turns a negative value into a huge index, so one comparison covers
    // both ends: -1 becomes 4294967295 and takes the None row.
    const auto i = static_cast<std::size_t>(static_cast<std::uint32_t>(direction));
    return i < Table.size() ? Table[i] : Table[0];
}

// A quarter turn clockwise: the inverse of the table's counter-clockwise turn.
Direction RotatedClockwise(Direction direction)
{
    switch (direction)
    {
    case Direction::Up:
        return Direction::Right;
    case Direction::Right:
        return Direction::Down;
    case Direction::Down:
        return Direction::Left;
    case Direction::Left:
        return Direction::Up;
    default:
        return Direction::None;
    }
}

} // namespace

Direction DirectionExtensions::Opposite(Direction direction)
{
    return RowOf(direction).opposite;
}

Point DirectionExtensions::ToPoint(Direction direction)
{
    return RowOf(direction).point;
}

glm::vec3 DirectionExtensions::Vector(Direction direction)
{
    return RowOf(direction).vector;
}

float DirectionExtensions::RotationDegrees(Direction direction)
{
    return RowOf(direction).rotation;
}

glm::quat DirectionExtensions::Rotation(Direction direction)
{
    // The table holds degrees, while angleAxis expects radians and a unit axis.
    return glm::angleAxis(glm::radians(RowOf(direction).rotation), glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::vec3 DirectionExtensions::Axis(Direction direction)
{
    return RowOf(direction).axis;
}

Direction DirectionExtensions::Rotated(Direction direction, int dir)
{
    // Four turns are a full circle, so only the remainder matters (and a huge count costs
    // nothing).
    const int turns = dir % 4;
    // Only the None row has None as its opposite, so a value outside the enumeration becomes None
    // here. Without this it would come back unchanged when no turns follow.
    Direction result = RowOf(direction).opposite == Direction::None ? Direction::None : direction;
    // The remainder keeps the sign of dir, so at most one of the two loops runs. dir = 5 leaves 1
    // and turns Up to Left; dir = -6 leaves -2 and takes Up through Right to Down.
    for (int i = 0; i < turns; ++i)
        result = RowOf(result).rotated;
    for (int i = 0; i > turns; --i)
        result = RotatedClockwise(result);
    return result;
}

bool DirectionExtensions::IsHorizontal(Direction direction)
{
    return direction == Direction::Left || direction == Direction::Right;
}

bool DirectionExtensions::IsVertical(Direction direction)
{
    return direction == Direction::Up || direction == Direction::Down;
}

bool DirectionExtensions::IsDownLeft(Direction direction)
{
    return direction == Direction::Down || direction == Direction::Left;
}

Direction DirectionExtensions::ToDirection(SwipeDirection swipe)
{
    // The horizontal flags are tested first, so a swipe carrying both Left and Up gives Left.
    if (HasAny(swipe, SwipeDirection::Left)) return Direction::Left;
    if (HasAny(swipe, SwipeDirection::Right)) return Direction::Right;
    if (HasAny(swipe, SwipeDirection::Up)) return Direction::Up;
    if (HasAny(swipe, SwipeDirection::Down)) return Direction::Down;
    return Direction::None;
}

std::string_view DirectionExtensions::ToString(Direction direction)
{
    return RowOf(direction).name;
}

std::optional<Direction> DirectionExtensions::Parse(std::string_view name)
{
    // The text "None" parses successfully to Direction::None, which callers can tell from the
    // empty result for unknown text. The comparison is case-sensitive, so "up" gives nothing.
    for (std::size_t i = 0; i < Table.size(); ++i)
        if (Table[i].name == name) return static_cast<Direction>(i);
    return std::nullopt;
}

} // namespace Core::Data
