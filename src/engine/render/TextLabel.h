#pragma once

#include "engine/math/Color.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine
{

// A line (or lines, split at '\n') of UTF-8 text in the object's x-y plane, read along +x.
// FontSize is the line height in local units, or in pixels under a screen-space canvas (the
// nearest Canvas among the object's ancestors decides; no canvas means world space). The
// alignment places the text's box around the object's origin.
class TextLabel : public Component
{
public:
    enum class HorizontalAlign
    {
        Left,
        Center,
        Right,
    };
    enum class VerticalAlign
    {
        Top,
        Middle,
        Bottom,
    };

    TextLabel() : Component(DrawKind::Text) {}
    explicit TextLabel(std::string text, float fontSize = 1.0f, Color color = Color::White())
        : Component(DrawKind::Text), Text(std::move(text)), TextColor(color), FontSize(fontSize)
    {
    }

    std::string Text;
    Color TextColor = Color::White();
    float FontSize = 1.0f;
    HorizontalAlign HAlign = HorizontalAlign::Center;
    VerticalAlign VAlign = VerticalAlign::Middle;

    // The canvas this label draws on, if any.
    Canvas* GetCanvas() const;
    bool IsScreenSpace() const;

    std::optional<float> MaterialAlpha() const override { return TextColor.a; }
    void SetMaterialAlpha(float alpha) override { TextColor.a = alpha; }
};

} // namespace engine
