/*
 * Keeps one font face and a one-channel bitmap into which glyphs are packed as texts first need
 * them. Load has to succeed first: it parses the face, scales its metrics and opens the packing
 * context, which stays open across Ensure calls. Ensure packs new codepoints and records a
 * GlyphInfo for each, and Find reads those records back. The font bytes and the pixels are members
 * because stb keeps pointers into both.
 */
#include "platform/gl/FontAtlas.h"

#include <cstdio>
#include <iterator>

// Our own copies of stb's functions, kept private to this file so that another part of the
// program that uses stb_truetype as well cannot clash with them at link time.
#define STBTT_STATIC
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace platform::gl
{

// Keeps stb's types out of the header. packing is true only while pack holds memory from
// stbtt_PackBegin, so that it is released once.
struct FontAtlas::Stb
{
    stbtt_fontinfo font{};
    stbtt_pack_context pack{};
    bool packing = false;
};

FontAtlas::FontAtlas(int size, float pixelHeight)
    : _size(size), _pixelHeight(pixelHeight), _stb(std::make_unique<Stb>())
{
}

FontAtlas::~FontAtlas()
{
    if (_stb->packing) stbtt_PackEnd(&_stb->pack);
}

Base::Failure FontAtlas::LoadFile(const std::string& path, int faceIndex)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return "cannot open font file " + path;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(in);
    return Load(std::move(bytes), faceIndex);
}

Base::Failure FontAtlas::Load(std::vector<unsigned char> fontBytes, int faceIndex)
{
    // The open context points into _pixels, so it has to be closed before that buffer is assigned
    // anew below.
    if (_stb->packing)
    {
        stbtt_PackEnd(&_stb->pack);
        _stb->packing = false;
    }
    _loaded = false;
    _glyphs.clear();
    _fontBytes = std::move(fontBytes);
    // stb_truetype reads the tables without bounds checks, so at least make sure the file
    // declares a font and that the face exists before handing it over.
    if (_fontBytes.size() < 12 || stbtt_GetNumberOfFonts(_fontBytes.data()) <= faceIndex || faceIndex < 0)
        return "not a font file, or it has no face " + std::to_string(faceIndex);
    const int offset = stbtt_GetFontOffsetForIndex(_fontBytes.data(), faceIndex);
    if (offset < 0 || static_cast<std::size_t>(offset) >= _fontBytes.size() ||
        !stbtt_InitFont(&_stb->font, _fontBytes.data(), offset))
        return "the font face could not be read";
    _faceIndex = faceIndex;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_stb->font, &ascent, &descent, &gap);
    // With an ascent of 800 and a descent of -200 font units at 48 pixels, the scale is 48 / 1000
    // = 0.048, giving 38.4 above and -9.6 below the baseline.
    const float scale = stbtt_ScaleForPixelHeight(&_stb->font, _pixelHeight);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(gap) * scale;

    _pixels.assign(static_cast<std::size_t>(_size) * static_cast<std::size_t>(_size), 0);
    if (!stbtt_PackBegin(&_stb->pack, _pixels.data(), _size, _size, 0, 1, nullptr))
        return "could not start the glyph atlas";
    _stb->packing = true;
    _full = false;
    _dirty = true;
    _loaded = true;
    return std::nullopt;
}

bool FontAtlas::Ensure(std::u32string_view text)
{
    if (!_loaded) return false;
    std::vector<int> missing;
    for (char32_t c : text)
    {
        // Newlines never get an entry. With 'a' already known, "abcb\n" leaves b and c, each once.
        if (c == U'\n' || _glyphs.count(c) != 0) continue;
        bool seen = false;
        for (int m : missing)
            seen = seen || static_cast<char32_t>(m) == c;
        if (!seen) missing.push_back(static_cast<int>(c));
    }
    if (missing.empty()) return true;

    std::vector<stbtt_packedchar> packed(missing.size());
    bool allFit = true;
    if (!_full)
    {
        stbtt_pack_range range{};
        range.font_size = _pixelHeight;
        range.array_of_unicode_codepoints = missing.data();
        range.num_chars = static_cast<int>(missing.size());
        range.chardata_for_range = packed.data();
        // The collection index, not the byte offset: stb looks the face up itself.
        allFit = stbtt_PackFontRanges(&_stb->pack, _fontBytes.data(), _faceIndex, &range, 1) != 0;
        _dirty = true;
    }
    else
    {
        allFit = false;
    }
    if (!allFit)
    {
        // Once one glyph has failed, packing is not tried again until the next Load, even for
        // smaller glyphs.
        _full = true;
        _warning = "the glyph atlas is full; some characters are drawn as blanks";
    }
    for (std::size_t i = 0; i < missing.size(); ++i)
    {
        const stbtt_packedchar& p = packed[i];
        GlyphInfo g;
        g.x0 = p.x0;
        g.y0 = p.y0;
        g.x1 = p.x1;
        g.y1 = p.y1;
        g.xoff = p.xoff;
        g.yoff = p.yoff;
        g.xoff2 = p.xoff2;
        g.yoff2 = p.yoff2;
        g.advance = p.xadvance;
        // A glyph without room is still all zeros and gets half the height as its advance, 24
        // pixels at 48. Both tests are needed: a space has no area but a real advance, and a
        // combining mark may have a picture but no advance.
        if (g.advance <= 0.0f && g.x1 <= g.x0) g.advance = _pixelHeight * 0.5f; // did not fit
        _glyphs.emplace(static_cast<char32_t>(missing[i]), g);
    }
    return allFit;
}

// The pointer stays valid while Ensure adds glyphs, since unordered_map does not move its
// elements, but Load clears them.
const GlyphInfo* FontAtlas::Find(char32_t codepoint) const
{
    auto it = _glyphs.find(codepoint);
    return it == _glyphs.end() ? nullptr : &it->second;
}

bool FontAtlas::HasGlyph(char32_t codepoint) const
{
    return _loaded && stbtt_FindGlyphIndex(&_stb->font, static_cast<int>(codepoint)) != 0;
}

} // namespace platform::gl
