#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine
{

// A box in its object's local space (Center, Size), turned and scaled with the object. Ray casts
// and pointer presses see it while the component is enabled and its object active. A size of 0
// on an axis makes a flat box, which rays still hit from the front. Final: the ray cast picks
// the colliders out of an object's components by their exact type.
class BoxCollider final : public Component
{
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center, Vector3 size) : Center(center), Size(size) {}

    Vector3 Center{0.0f};
    Vector3 Size{1.0f};
};

} // namespace engine
