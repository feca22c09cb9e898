#pragma once
// Turns a UTF-8 string into glyph quads from a FontAtlas. Coordinates are in line heights
// (1 = the font's ascent-to-descent height), x to the right and y up, relative to the anchor
// chosen by the alignment: HAlign picks the left edge, centre or right edge of each line,
// VAlign the top, middle or bottom of the whole block.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/DrawList.h"
#include "platform/gl/FontAtlas.h"

namespace platform::gl
{

struct GlyphQuad
{
    glm::vec2 min;   // bottom-left corner
    glm::vec2 max;   // top-right corner
    glm::vec2 uvMin; // texture coordinates of min (0..1, v down the atlas)
    glm::vec2 uvMax;
};

class TextLayout
{
public:
    // Appends the quads of `text` to `out` and returns the block's extent (width, height) in
    // line heights. The atlas must have seen the text (FontAtlas::Ensure).
    static glm::vec2 Layout(const FontAtlas& atlas, std::u32string_view text, HAlign hAlign, VAlign vAlign,
                            std::vector<GlyphQuad>& out);
};

} // namespace platform::gl
