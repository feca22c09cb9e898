#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Immediate-mode labels: a component asks for a label every frame it wants one shown (in its
// Update); the list is emptied at the start of every frame, so a label that is not asked for
// again disappears. Rectangles are in screen pixels with the origin at the TOP-left corner and y
// growing downwards, the usual convention of immediate-mode interfaces.
class ScreenLabels
{
public:
    struct Style
    {
        float FontSize = 16.0f; // pixels
        Color TextColor = Color::Black();
        enum class Anchor
        {
            TopLeft,
            TopCenter,
            MiddleCenter,
        } Alignment = Anchor::TopLeft;
    };

    struct Label
    {
        float X = 0.0f;
        float Y = 0.0f;
        float Width = 0.0f;
        float Height = 0.0f;
        std::string Text;
        Style LabelStyle;
    };

    // Labels beyond this in one frame are dropped.
    static constexpr std::size_t MaxLabels = 1024;

    void Add(float x, float y, float width, float height, std::string_view text, const Style& style);
    // Empties the list. The labels' text buffers are kept for the next frame's labels, so a
    // component that asks for the same labels every frame costs no allocation.
    void Clear();
    const std::vector<Label>& Labels() const { return _labels; }

private:
    std::vector<Label> _labels;
    std::vector<std::string> _spareTexts;
    std::size_t _spareTaken = 0;
};

} // namespace engine
