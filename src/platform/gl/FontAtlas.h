#pragma once
// Glyph atlas of one font face, filled on demand with stb_truetype.
//
// The shipped font is a subset of a CJK font (assets/fonts), so the set of glyphs is small but
// not known in advance: every string the renderer is asked to draw first passes through
// Ensure(), which rasterises the glyphs it has not seen yet into free space of a one-channel
// atlas (stbtt_PackFontRanges packs into what an earlier call left free). The GL side uploads
// the pixels when Dirty() says they changed. A glyph that does not fit any more gets an empty
// entry, so text with it still lays out; one warning is kept in LastWarning().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Result.h"

namespace platform::gl
{

struct GlyphInfo
{
    // Atlas rectangle in pixels.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Quad relative to the pen on the baseline, in pixels at the atlas' size, y down.
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;
    float advance = 0;
};

class FontAtlas
{
public:
    static constexpr int DefaultSize = 1024;
    static constexpr float DefaultPixelHeight = 48.0f;
    // The largest font file LoadFile reads. The shipped subset is some 90 KB; a whole CJK
    // collection (every weight of a family in one file) stays under this.
    static constexpr std::size_t MaxFileBytes = 48u << 20;

    explicit FontAtlas(int size = DefaultSize, float pixelHeight = DefaultPixelHeight);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // faceIndex is the face's index in a collection (0 for a plain font file). Nothing when the
    // face is ready, else why it is not (the atlas then holds no font).
    Base::Failure Load(std::vector<unsigned char> fontBytes, int faceIndex);
    Base::Failure LoadFile(const std::string& path, int faceIndex);
    bool Loaded() const { return _loaded; }

    // Rasterises every codepoint of `text` that is not in the atlas yet. False when some did not
    // fit (they are then laid out as blanks).
    bool Ensure(std::u32string_view text);
    // The glyph of a codepoint Ensure() has seen, or nullptr.
    const GlyphInfo* Find(char32_t codepoint) const;
    // Whether the font has a real glyph for the codepoint (not the "missing" box).
    bool HasGlyph(char32_t codepoint) const;

    int Size() const { return _size; }
    float PixelHeight() const { return _pixelHeight; }
    // Vertical metrics in pixels at PixelHeight(): ascent above the baseline (positive), descent
    // below it (negative), and the extra gap between lines.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }

    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    bool Dirty() const { return _dirty; }
    void ClearDirty() { _dirty = false; }
    const std::string& LastWarning() const { return _warning; }

private:
    void Unload();

    struct Stb;
    int _size;
    float _pixelHeight;
    bool _loaded = false;
    bool _dirty = false;
    bool _full = false;
    int _faceIndex = 0;
    float _ascent = 0, _descent = 0, _lineGap = 0;
    std::vector<unsigned char> _fontBytes;
    std::vector<std::uint8_t> _pixels;
    std::unordered_map<char32_t, GlyphInfo> _glyphs;
    std::unique_ptr<Stb> _stb;
    std::string _warning;
};

} // namespace platform::gl
