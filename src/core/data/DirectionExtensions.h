#pragma once

#include <optional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/data/Direction.h"
#include "core/data/Point.h"
#include "core/data/SwipeDirection.h"

namespace Core::Data
{

// The direction tables: opposite, unit step, quarter turn, 3-vector, rotation and axis.
// Every lookup accepts all five directions; a value outside the enumeration behaves as None.
class DirectionExtensions
{
public:
    DirectionExtensions() = delete;

    static Direction Opposite(Direction direction);
    static Point ToPoint(Direction direction);
    // The direction as a unit 3-vector (z = 0).
    static glm::vec3 Vector(Direction direction);
    // The turn about z, in degrees, that takes +x onto Vector(direction).
    static float RotationDegrees(Direction direction);
    // The same turn as a quaternion.
    static glm::quat Rotation(Direction direction);
    // The direction turned a quarter clockwise, as a 3-vector: the axis node models roll about.
    static glm::vec3 Axis(Direction direction);

    // `dir` quarter turns: counter-clockwise for a positive count (Up -> Left -> Down -> Right),
    // clockwise for a negative one. None stays None.
    static Direction Rotated(Direction direction, int dir);

    static bool IsHorizontal(Direction direction);
    static bool IsVertical(Direction direction);
    // Down or Left: the end of a field looked at in such a direction is the field's parent.
    static bool IsDownLeft(Direction direction);

    // The first of Left, Right, Up, Down set in the swipe's flags; None for a purely diagonal
    // (or empty) swipe.
    static Direction ToDirection(SwipeDirection swipe);

    // "None", "Up", "Down", "Left", "Right"; "None" for a value outside the enumeration.
    static std::string_view ToString(Direction direction);
    // The direction written by its exact name; nothing for any other text.
    static std::optional<Direction> Parse(std::string_view name);
};

} // namespace Core::Data
