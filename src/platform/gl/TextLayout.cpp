#include "platform/gl/TextLayout.h"

#include <algorithm>

namespace platform::gl
{

glm::vec2 TextLayout::Layout(const FontAtlas& atlas, std::u32string_view text, HAlign hAlign, VAlign vAlign,
                             std::vector<GlyphQuad>& out)
{
    const float px = atlas.PixelHeight();
    const float unit = 1.0f / px;
    const float lineAdvance = (atlas.Ascent() - atlas.Descent() + atlas.LineGap()) * unit;
    const float inv = 1.0f / static_cast<float>(atlas.Size());

    // Line widths first, for the horizontal alignment.
    std::vector<float> widths(1, 0.0f);
    for (char32_t c : text)
    {
        if (c == U'\n')
        {
            widths.push_back(0.0f);
            continue;
        }
        if (const GlyphInfo* g = atlas.Find(c)) widths.back() += g->advance * unit;
    }
    const float lines = static_cast<float>(widths.size());
    const float height = lineAdvance * (lines - 1.0f) + 1.0f;
    const float width = *std::max_element(widths.begin(), widths.end());

    float top = 0.0f;
    if (vAlign == VAlign::Middle)
        top = height * 0.5f;
    else if (vAlign == VAlign::Bottom)
        top = height;

    std::size_t line = 0;
    auto lineStart = [&](std::size_t l)
    {
        if (hAlign == HAlign::Center) return -widths[l] * 0.5f;
        if (hAlign == HAlign::Right) return -widths[l];
        return 0.0f;
    };
    float penX = lineStart(0);
    float baseline = top - atlas.Ascent() * unit;
    for (char32_t c : text)
    {
        if (c == U'\n')
        {
            ++line;
            penX = lineStart(line);
            baseline -= lineAdvance;
            continue;
        }
        const GlyphInfo* g = atlas.Find(c);
        if (g == nullptr) continue;
        if (g->x1 > g->x0 && g->y1 > g->y0)
        {
            GlyphQuad q;
            q.min = {penX + g->xoff * unit, baseline - g->yoff2 * unit};
            q.max = {penX + g->xoff2 * unit, baseline - g->yoff * unit};
            q.uvMin = {g->x0 * inv, g->y1 * inv};
            q.uvMax = {g->x1 * inv, g->y0 * inv};
            out.push_back(q);
        }
        penX += g->advance * unit;
    }
    return {width, height};
}

} // namespace platform::gl
