/*
 * Turns a text into glyph quads measured in line heights, with the anchor at the origin and y up.
 * A first pass finds the block's width and line count, which fix the top edge; a second moves a
 * pen along each line and appends quads to the output without clearing it.
 */
#include "platform/gl/TextLayout.h"

#include <algorithm>

namespace platform::gl
{

glm::vec2 TextLayout::Layout(const FontAtlas& atlas, std::u32string_view text, HAlign hAlign, VAlign vAlign,
                             std::vector<GlyphQuad>& out)
{
    const float px = atlas.PixelHeight();
    const float unit = 1.0f / px;
    // Descent is negative below the baseline, so subtracting it adds: (24 + 6 + 2) / 30 = 1.07
    // line heights.
    const float lineAdvance = (atlas.Ascent() - atlas.Descent() + atlas.LineGap()) * unit;
    const float inv = 1.0f / static_cast<float>(atlas.Size());

    // Lays out nothing and allocates nothing: each line's width is measured just before the
    // line is laid out, and the block's size in a first pass over the text.
    auto lineWidth = [&](std::size_t from)
    {
        float w = 0.0f;
        // Characters without a glyph add no width, just as the second pass skips them, so aligned
        // lines stay true.
        for (std::size_t i = from; i < text.size() && text[i] != U'\n'; ++i)
            if (const GlyphInfo* g = atlas.Find(text[i])) w += g->advance * unit;
        return w;
    };
    // An empty text counts as one line of zero width, and a trailing newline opens another line.
    std::size_t lineCount = 1;
    float width = 0.0f;
    for (std::size_t start = 0;;)
    {
        width = std::max(width, lineWidth(start));
        const std::size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) break;
        ++lineCount;
        start = end + 1;
    }
    const float lines = static_cast<float>(lineCount);
    const float height = lineAdvance * (lines - 1.0f) + 1.0f;

    float top = 0.0f;
    if (vAlign == VAlign::Middle)
        top = height * 0.5f;
    else if (vAlign == VAlign::Bottom)
        top = height;

    auto lineStart = [&](std::size_t from)
    {
        if (hAlign == HAlign::Center) return -lineWidth(from) * 0.5f;
        if (hAlign == HAlign::Right) return -lineWidth(from);
        return 0.0f;
    };
    float penX = lineStart(0);
    float baseline = top - atlas.Ascent() * unit;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        if (c == U'\n')
        {
            penX = lineStart(i + 1);
            baseline -= lineAdvance;
            continue;
        }
        const GlyphInfo* g = atlas.Find(c);
        if (g == nullptr) continue;
        // A glyph without area, such as a space, gives no quad but still advances the pen.
        if (g->x1 > g->x0 && g->y1 > g->y0)
        {
            GlyphQuad q;
            // Glyph offsets run down from the baseline, so yoff2 is the lower edge; uvMin takes y1
            // to match.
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
