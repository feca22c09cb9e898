#include "engine/render/Physics.h"

#include "engine/render/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine
{

std::optional<RaycastHit> Physics::Raycast(BoxCollider& collider, const Ray& ray, float maxDistance)
{
    if (!collider.IsActiveAndEnabled() || !(maxDistance >= 0.0f)) return std::nullopt;
    const Transform& t = collider.GetTransform();
    const Matrix4 toWorld = t.LocalToWorldMatrix();
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) return std::nullopt;
    const Matrix4 toLocal = glm::inverse(toWorld);

    // In the collider's local space the box is axis aligned; the ray's parameter there is
    // not a distance (scale), so the hit is measured again in world space.
    const Vector3 origin = Vector3(toLocal * Vector4(ray.Origin, 1.0f));
    const Vector3 direction = Vector3(toLocal * Vector4(ray.Direction, 0.0f));
    const Vector3 half = glm::abs(collider.Size) * 0.5f;
    const Vector3 low = collider.Center - half;
    const Vector3 high = collider.Center + half;

    float enter = 0.0f;
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = origin[axis];
        const float d = direction[axis];
        if (std::abs(d) < 1e-12f)
        {
            if (o < low[axis] || o > high[axis]) return std::nullopt;
            continue;
        }
        float t0 = (low[axis] - o) / d;
        float t1 = (high[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    const Vector3 localHit = origin + direction * enter;
    const Vector3 worldHit = Vector3(toWorld * Vector4(localHit, 1.0f));
    const float distance = glm::length(worldHit - ray.Origin);
    if (distance > maxDistance) return std::nullopt;
    return RaycastHit{worldHit, distance, &collider};
}

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance)
{
    // The scene's list of colliders, not a walk over every object: a press and a swipe each
    // cast a ray, and in list mode the tree holds every board built. The list is in attach
    // order, so when two hits are equally near (or a distance is not a number) the scene's
    // order decides, as the walk below does.
    std::vector<Handle<Component>>& colliders = scene.BoxColliders();
    std::erase_if(colliders, [](const Handle<Component>& collider) { return !collider; });
    std::optional<RaycastHit> best;
    bool tied = false;
    for (const Handle<Component>& collider : colliders)
    {
        const auto hit = Raycast(static_cast<BoxCollider&>(*collider.Get()), ray, maxDistance);
        if (!hit) continue;
        if (std::isnan(hit->Distance))
        {
            tied = true;
            break;
        }
        if (!best || hit->Distance < best->Distance)
        {
            best = hit;
            tied = false;
        }
        else if (hit->Distance == best->Distance)
            tied = true;
    }
    if (!tied) return best;

    // Every active collider, in the scene's order (the first of equally near ones wins). The
    // walk passes every component of every active object, so a collider is told by its exact
    // type (BoxCollider is final), which costs far less than a dynamic_cast on each.
    best.reset();
    scene.ForEachObject(
        [&](GameObject& obj)
        {
            for (const auto& owned : obj.Components())
            {
                // Named first: typeid of the smart pointer's *owned would call operator* inside
                // the typeid, an evaluated expression the compiler rightly warns about.
                Component& component = *owned;
                if (typeid(component) != typeid(BoxCollider)) continue; // a dying one is not hit
                const auto hit = Raycast(static_cast<BoxCollider&>(component), ray, maxDistance);
                if (hit && (!best || hit->Distance < best->Distance)) best = hit;
            }
        },
        false);
    return best;
}

} // namespace engine
