#pragma once

#include "engine/math/Math.h"

namespace engine
{

// A half-line from Origin along Direction (normalised by the constructor).
struct Ray
{
    Vector3 Origin{0.0f};
    Vector3 Direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(Vector3 origin, Vector3 direction);

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace engine
