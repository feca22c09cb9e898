/*
 * Keeps a material's colours as a short list of id and colour pairs, searched from the front.
 * Names become ids through one table shared by all materials. The constructor stores the main
 * colour first, and the accessors that take no id rely on that.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine
{

// An id is the name's index in the table, so entries must never move; the first new name gets 2.
Material::PropertyId Material::PropertyToId(std::string_view name)
{
    // Names by id; the two the engine knows come first, so their ids are constants.
    static std::vector<std::string> names{std::string(MainColor), std::string(EmissionColor)};
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<PropertyId>(it - names.begin());
    names.emplace_back(name);
    return static_cast<PropertyId>(names.size() - 1);
}

Material::Material(ShaderKind shader, Color color, std::string name) : _name(std::move(name)), _shader(shader)
{
    _colors.emplace_back(MainColorId, color);
}

std::shared_ptr<Material> Material::Create(ShaderKind shader, Color color, std::string name)
{
    return std::make_shared<Material>(shader, color, std::move(name));
}

std::shared_ptr<Material> Material::Clone() const
{
    // Colours are copied by value, so recolouring the clone leaves this material alone.
    return std::make_shared<Material>(*this);
}

bool Material::HasProperty(PropertyId id) const
{
    return std::any_of(_colors.begin(), _colors.end(), [id](const auto& p) { return p.first == id; });
}

Color Material::GetColor(PropertyId id) const
{
    for (const auto& [key, color] : _colors)
        if (key == id) return color;
    return Color::Clear();
}

void Material::SetColor(PropertyId id, Color color)
{
    for (auto& [key, value] : _colors)
        if (key == id)
        {
            value = color;
            return;
        }
    // Appended, so the main colour stays in front.
    _colors.emplace_back(id, color);
}

} // namespace engine
