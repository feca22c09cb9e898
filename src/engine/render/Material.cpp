/*
 * Stores a material's colours by name, with lookups that take a string_view without building a
 * string.
 */
#include "engine/render/Material.h"

namespace engine
{

Material::Material(ShaderKind shader, Color color, std::string name) : _name(std::move(name)), _shader(shader)
{
    // The main colour is set here and never removed; without it GetColor() would give alpha 0 and
    // IsTransparent() would be true.
    _colors.emplace(std::string(MainColor), color);
}

std::shared_ptr<Material> Material::Create(ShaderKind shader, Color color, std::string name)
{
    return std::make_shared<Material>(shader, color, std::move(name));
}

std::shared_ptr<Material> Material::Clone() const
{
    // The copy has its own colour map, so changing the clone leaves this material alone.
    return std::make_shared<Material>(*this);
}

bool Material::HasProperty(std::string_view name) const
{
    return _colors.find(name) != _colors.end();
}

Color Material::GetColor(std::string_view name) const
{
    const auto it = _colors.find(name);
    return it == _colors.end() ? Color::Clear() : it->second;
}

void Material::SetColor(std::string_view name, Color color)
{
    const auto it = _colors.find(name);
    if (it != _colors.end())
        it->second = color;
    else
        _colors.emplace(std::string(name), color);
}

} // namespace engine
