#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine
{

// The procedural meshes a mesh renderer can show, all unit sized and centred on the object's
// origin: box and bevelled box 1 x 1 x 1, sphere and cylinder of diameter 1 (the cylinder 1 high
// along y), quad 1 x 1 in the x-y plane facing -z (the camera), line a unit bar along x whose
// thickness comes from the object's scale.
enum class MeshKind
{
    Box,
    BevelledBox,
    Cylinder,
    Sphere,
    Quad,
    Line,
};

// Base of the components that draw with a material. The alpha tween fades an object's renderers
// through MaterialAlpha / SetMaterialAlpha.
class Renderer : public Component
{
public:
    // The renderer's material (its own instance unless one was assigned to share).
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    // Shares `material` (null is ignored).
    void SetMaterial(std::shared_ptr<Material> material);

    std::optional<float> MaterialAlpha() const override;
    void SetMaterialAlpha(float alpha) override;

protected:
    Renderer();
    explicit Renderer(DrawKind kind);

private:
    std::shared_ptr<Material> _material;
};

// Draws one procedural mesh with the renderer's material.
class MeshRenderer : public Renderer
{
public:
    MeshRenderer() : Renderer(DrawKind::Mesh) {}
    explicit MeshRenderer(MeshKind mesh) : Renderer(DrawKind::Mesh), Mesh(mesh) {}

    MeshKind Mesh = MeshKind::Box;
};

} // namespace engine
