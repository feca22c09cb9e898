/*
 * Computes a sprite's world extent per axis; std::abs keeps it non-negative under mirrored scales.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Transform.h"

#include <cmath>

namespace engine
{

Vector2 SpriteRenderer::BoundsSize() const
{
    const Vector3 scale = GetTransform().LossyScale();
    return {std::abs(Size.x * scale.x), std::abs(Size.y * scale.y)};
}

} // namespace engine
