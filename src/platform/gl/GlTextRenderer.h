#pragma once
// Batches text glyphs, flat rectangles and sprites' pictures into one vertex buffer per frame
// and draws ranges of it. Vertices are transformed on the CPU (a label is a handful of quads),
// so one buffer and one shader serve world-space and screen-space items alike; only the
// projection differs, and a range of one sprite's picture binds that picture instead of the
// glyph atlas. A picture is uploaded the first time it is drawn and kept while it lives; the
// GL texture of a picture that has gone is freed at the next upload.
//
// A text with a source (its label) is decoded and laid out once and kept until its text or
// alignment changes; a kept layout that no text of the last frame used is dropped. The size and
// placement are applied per frame, so a label that moves, scales or fades costs no layout. A
// warm frame allocates nothing here.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "base/Result.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlShader.h"
#include "platform/gl/TextLayout.h"
#include "platform/gl/ViewVolume.h"

namespace platform::gl
{

struct QuadVertex
{
    glm::vec3 position;
    glm::vec2 uv; // negative: untextured
    glm::vec4 color;
};

struct VertexRange
{
    std::size_t first = 0;
    std::size_t count = 0;
};

class GlTextRenderer
{
public:
    GlTextRenderer() = default;
    ~GlTextRenderer();
    GlTextRenderer(const GlTextRenderer&) = delete;
    GlTextRenderer& operator=(const GlTextRenderer&) = delete;

    // Needs a current context; fails only when the shader does not build.
    Base::Failure Create();
    // Without a font (empty path or unreadable file) text is skipped and rectangles still draw;
    // the failure says why.
    Base::Failure LoadFont(const std::string& fontPath, int faceIndex);
    FontAtlas& Atlas() { return _atlas; }

    // CPU side of a frame: collect vertices. With a view, an item that lies wholly outside it
    // adds nothing (an empty range) and counts in Culled().
    void Begin();
    VertexRange AddText(const TextItem& text, const ViewVolume* view = nullptr);
    VertexRange AddRect(const SpriteItem& rect, const ViewVolume* view = nullptr);
    std::size_t VertexCount() const { return _vertices.size(); }
    const std::vector<QuadVertex>& Vertices() const { return _vertices; }
    int Culled() const { return _culled; }
    // Layouts kept for texts with a source.
    std::size_t CachedTexts() const { return _cache.size(); }
    // Texts laid out since the renderer was made (kept layouts reused do not count).
    std::uint64_t Layouts() const { return _layouts; }

    // GL side: upload the frame's vertices (and the atlas if it grew), then draw ranges; a
    // range of sprite quads with a picture is drawn with `picture`.
    void Upload();
    void Draw(VertexRange range, const glm::mat4& viewProjection, const engine::Texture* picture = nullptr);
    std::size_t PictureCount() const { return _pictures.size(); }

private:
    // The glyphs of one text, in line heights, and the rectangle they cover.
    struct Laid
    {
        std::vector<GlyphQuad> glyphs;
        glm::vec2 lo{0.0f}, hi{0.0f};
    };
    struct Kept
    {
        std::string text;
        HAlign hAlign = HAlign::Center;
        VAlign vAlign = VAlign::Middle;
        std::uint64_t usedInFrame = 0;
        Laid laid;
    };

    void LayOut(const TextItem& text, Laid& out);
    void AddQuad(const glm::mat4& model, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                 glm::vec4 color);

    struct Picture
    {
        std::weak_ptr<const engine::Texture> Source;
        GLuint Texture = 0;
    };
    // The GL texture of a picture, uploaded on first use.
    GLuint PictureTexture(const engine::Texture* picture);

    FontAtlas _atlas;
    GlShader _shader;
    GLint _viewProjection = -1;
    GLint _usePicture = -1;
    // By picture; the weak reference tells a live picture from a new one at a freed address.
    std::unordered_map<const engine::Texture*, Picture> _pictures;
    // The pictures drawn this frame, kept alive until the frame's draws are done.
    std::vector<std::shared_ptr<const engine::Texture>> _framePictures;
    GLuint _texture = 0, _vao = 0, _vbo = 0;
    std::size_t _capacity = 0;
    int _culled = 0;
    std::vector<QuadVertex> _vertices;
    Laid _scratch; // texts without a source
    std::u32string _decoded;
    std::unordered_map<const void*, Kept> _cache;
    std::uint64_t _frame = 0;
    std::uint64_t _layouts = 0;
};

} // namespace platform::gl
