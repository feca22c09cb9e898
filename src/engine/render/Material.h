#pragma once

#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

// How a material is shaded: Lit (directional light and ambient), Unlit (flat colour), or
// Transparent (lit, blended, drawn back to front after everything opaque). Any material whose
// main colour has alpha below 1 is blended too.
enum class ShaderKind
{
    Lit,
    Unlit,
    Transparent,
};

// A material: a shader kind and named colour properties. "_Color" is the main colour (Color /
// SetColor); others such as "_EmissionColor" (added to the shaded colour) are set by name or by
// the property's id (PropertyToId), which the renderer uses in every frame: a material holds
// its few properties by id, so a look-up compares integers, not names.
// Renderers hold their materials through shared pointers: each renderer starts with its own
// instance, and assigning one material to several renderers shares it, as the node colouriser
// does with its two state materials.
class Material
{
public:
    static constexpr std::string_view MainColor = "_Color";
    static constexpr std::string_view EmissionColor = "_EmissionColor";
    using PropertyId = int;
    static constexpr PropertyId MainColorId = 0;
    static constexpr PropertyId EmissionColorId = 1;
    // The id of a property name, the same for the whole run (a new name gets the next id).
    static PropertyId PropertyToId(std::string_view name);

    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::White(),
                      std::string name = "Material");

    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, Color color = Color::White(),
                                            std::string name = "Material");
    // A new material with the same shader and properties.
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind shader) { _shader = shader; }

    // The main colour is always the first property.
    Color GetColor() const { return _colors.front().second; }
    void SetColor(Color color) { _colors.front().second = color; }

    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToId(name)); }
    bool HasProperty(PropertyId id) const;
    // The named colour; transparent black when the property was never set (the main colour
    // always exists).
    Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
    Color GetColor(PropertyId id) const;
    void SetColor(std::string_view name, Color color) { SetColor(PropertyToId(name), color); }
    void SetColor(PropertyId id, Color color);

    bool IsTransparent() const { return _shader == ShaderKind::Transparent || GetColor().a < 1.0f; }

private:
    std::string _name;
    ShaderKind _shader;
    std::vector<std::pair<PropertyId, Color>> _colors; // the main colour first
};

} // namespace engine
