#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine
{

// A box, in its object's local space, that holds everything drawn by the object and the
// objects below it, whatever they do (items waving in from afar included). The renderer tests
// the box against the camera's view before it looks at any of them: a whole board off screen
// costs one test, not a visit of its hundreds of objects. It applies to world-space drawing
// only (no screen-space canvas may lie below it). Disabled, it leaves everything to the
// per-item tests.
class DrawBounds : public Component
{
public:
    DrawBounds() : Component(DrawKind::Bounds) {}
    DrawBounds(Vector3 centre, Vector3 halfExtent)
        : Component(DrawKind::Bounds), Centre(centre), HalfExtent(halfExtent)
    {
    }

    Vector3 Centre{0.0f, 0.0f, 0.0f};
    Vector3 HalfExtent{0.0f, 0.0f, 0.0f};
};

} // namespace engine
