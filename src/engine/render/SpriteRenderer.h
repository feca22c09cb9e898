#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine
{

// A flat picture (or a plain coloured rectangle when it has no texture) in the object's x-y
// plane, centred on its origin, Size local units across, tinted by Color.
class SpriteRenderer : public Component
{
public:
    SpriteRenderer() : Component(DrawKind::Sprite) {}
    SpriteRenderer(Vector2 size, Color color) : Component(DrawKind::Sprite), SpriteColor(color), Size(size) {}

    Color SpriteColor = Color::White();
    Vector2 Size{1.0f, 1.0f};
    std::shared_ptr<const Texture> Picture;

    // The sprite's extent in world units (its size scaled by the object's scale).
    Vector2 BoundsSize() const;

    std::optional<float> MaterialAlpha() const override { return SpriteColor.a; }
    void SetMaterialAlpha(float alpha) override { SpriteColor.a = alpha; }
};

} // namespace engine
