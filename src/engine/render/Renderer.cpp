/*
 * Gives each renderer a material of its own at construction and never lets it become null, so the
 * alpha methods use it unchecked.
 */
#include "engine/render/Renderer.h"

namespace engine
{

Renderer::Renderer() : _material(Material::Create()) {}

Renderer::Renderer(DrawKind kind) : Component(kind), _material(Material::Create()) {}

void Renderer::SetMaterial(std::shared_ptr<Material> material)
{
    if (material) _material = std::move(material);
}

std::optional<float> Renderer::MaterialAlpha() const
{
    return _material->GetColor().a;
}

void Renderer::SetMaterialAlpha(float alpha)
{
    // Changes the material itself, so renderers sharing it fade too.
    _material->SetColor(_material->GetColor().WithAlpha(alpha));
}

} // namespace engine
