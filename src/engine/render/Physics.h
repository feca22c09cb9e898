#pragma once

#include "engine/render/Ray.h"

#include <optional>

namespace engine
{

class BoxCollider;
class Scene;

struct RaycastHit
{
    Vector3 Point{0.0f};
    float Distance = 0.0f;
    BoxCollider* Collider = nullptr;
};

// Ray casts against the scene's box colliders.
class Physics
{
public:
    // The nearest collider the ray enters (or starts inside) within `maxDistance` world units;
    // none when nothing is hit. Disabled colliders, inactive objects and colliders whose object
    // is scaled to nothing are not hit.
    static std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray, float maxDistance);
    // The same test against one collider.
    static std::optional<RaycastHit> Raycast(BoxCollider& collider, const Ray& ray, float maxDistance);
};

} // namespace engine
