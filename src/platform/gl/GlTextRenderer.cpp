/*
 * Collects texts and rectangles as triangles in one CPU array, then copies that array to GL and
 * draws slices of it. Create comes first, with a context; each frame then runs Begin, the Add
 * calls, Upload and the Draws in that order. A range returned by an Add call indexes the shared
 * array, so it holds only until the next Begin. Texts pass through a layout cache keyed by their
 * source, pictures through a texture cache keyed by address, and Begin and Upload drop the stale
 * entries of each.
 */
#include "platform/gl/GlTextRenderer.h"

#include "base/Utf8.h"

#include <cstdint>

#include "engine/render/Texture.h"
#include "platform/gl/ShaderSources.h"

namespace platform::gl
{
namespace
{

// GL takes the byte offset into the bound buffer through a pointer parameter.
const void* Offset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

} // namespace

GlTextRenderer::~GlTextRenderer()
{
    if (_texture != 0) glDeleteTextures(1, &_texture);
    for (auto& [source, picture] : _pictures)
        glDeleteTextures(1, &picture.Texture);
    if (_vao != 0) glDeleteVertexArrays(1, &_vao);
    if (_vbo != 0) glDeleteBuffers(1, &_vbo);
}

Base::Failure GlTextRenderer::Create()
{
    if (Base::Failure failure = _shader.Build(ShaderSources::QuadVertex(), ShaderSources::QuadFragment()))
        return failure;
    _viewProjection = _shader.Uniform("uViewProjection");
    // glUniform writes to the program in use, so Use comes before the sampler is set. Unit 0 is
    // the one Draw binds its texture to.
    _shader.Use();
    glUniform1i(_shader.Uniform("uAtlas"), 0);
    _usePicture = _shader.Uniform("uPicture");
    glUniform1i(_usePicture, 0);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so the buffer
    // is bound first. Upload may later resize that buffer without setting the attributes again, as
    // its name stays the same.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(QuadVertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows of one-byte pixels need not be a multiple of four bytes long, which GL's default
    // alignment assumes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reserves storage without contents; Upload fills it with glTexSubImage2D, so the atlas must
    // not be larger then than it is here.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlas.Size(), _atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    return std::nullopt;
}

Base::Failure GlTextRenderer::LoadFont(const std::string& fontPath, int faceIndex)
{
    // Returns before the cache and the atlas are touched, so a font loaded earlier stays in use.
    if (fontPath.empty()) return "no font given; text is not drawn";
    _cache.clear(); // kept layouts point into the old atlas
    return _atlas.LoadFile(fontPath, faceIndex);
}

void GlTextRenderer::Begin()
{
    _vertices.clear();
    _framePictures.clear();
    _culled = 0;
    // When frame 7 begins, a layout last used in frame 6 stays, since 6 + 1 is not below 7, and
    // one last used in frame 5 goes.
    ++_frame;
    // Labels that were not drawn in the last frame have gone (or are hidden): their layouts go.
    std::erase_if(_cache, [&](const auto& entry) { return entry.second.usedInFrame + 1 < _frame; });
}

void GlTextRenderer::LayOut(const TextItem& text, Laid& out)
{
    ++_layouts;
    _decoded = Base::Utf8::Decode(text.text);
    // The glyphs must be in the atlas before Layout reads them; if this changes its pixels, Upload
    // sends them before the frame is drawn.
    _atlas.Ensure(_decoded);
    out.glyphs.clear();
    TextLayout::Layout(_atlas, _decoded, text.hAlign, text.vAlign, out.glyphs);
    out.lo = out.hi = glm::vec2(0.0f);
    if (out.glyphs.empty()) return;
    out.lo = out.glyphs.front().min;
    out.hi = out.glyphs.front().max;
    for (const GlyphQuad& q : out.glyphs)
    {
        // Both corners go into both bounds, so the rectangle is right even for a quad whose min
        // and max are swapped on an axis.
        out.lo = glm::min(out.lo, glm::min(q.min, q.max));
        out.hi = glm::max(out.hi, glm::max(q.min, q.max));
    }
}

// Appends the corners as triangles a b c and a c d, six vertices because there is no index buffer.
// The w of each transformed corner is dropped, so the model must be affine.
void GlTextRenderer::AddQuad(const glm::mat4& model, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                             glm::vec2 uvMax, glm::vec4 color)
{
    const glm::vec3 a = model * glm::vec4(min.x, min.y, 0, 1);
    const glm::vec3 b = model * glm::vec4(max.x, min.y, 0, 1);
    const glm::vec3 c = model * glm::vec4(max.x, max.y, 0, 1);
    const glm::vec3 d = model * glm::vec4(min.x, max.y, 0, 1);
    _vertices.push_back({a, uvMin, color});
    _vertices.push_back({b, {uvMax.x, uvMin.y}, color});
    _vertices.push_back({c, uvMax, color});
    _vertices.push_back({a, uvMin, color});
    _vertices.push_back({c, uvMax, color});
    _vertices.push_back({d, {uvMin.x, uvMax.y}, color});
}

// Every early return gives an empty range, which Draw skips. The cache is visited before the alpha
// test so that an invisible label still marks its layout as used.
VertexRange GlTextRenderer::AddText(const TextItem& text, const ViewVolume* view)
{
    VertexRange range{_vertices.size(), 0};
    if (!_atlas.Loaded() || text.text.empty()) return range;
    const Laid* laid = &_scratch;
    if (text.source != nullptr)
    {
        // The source is only an address used as key. If another label comes to have the same
        // address, the comparison below lays it out anew unless text and alignment are equal, and
        // then the kept layout fits it too.
        Kept& kept = _cache[text.source];
        if (kept.usedInFrame == 0 || kept.text != text.text || kept.hAlign != text.hAlign ||
            kept.vAlign != text.vAlign)
        {
            kept.text.assign(text.text);
            kept.hAlign = text.hAlign;
            kept.vAlign = text.vAlign;
            LayOut(text, kept.laid);
        }
        kept.usedInFrame = _frame;
        laid = &kept.laid;
    }
    else if (text.color.a > 0.0f)
    {
        LayOut(text, _scratch);
    }
    // A faded-out label keeps its layout for when it shows again.
    if (text.color.a <= 0.0f) return range;
    // Scales line heights to the text's size before placing it: at size 24 a corner at (0.5, 1)
    // becomes (12, 24), and text.model then moves it.
    const glm::mat4 model =
        text.model * glm::mat4(glm::vec4(text.size, 0, 0, 0), glm::vec4(0, text.size, 0, 0),
                               glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
    // The view takes a centre and half extents in the layout's units: lo (-2, -0.5) and hi (2,
    // 0.5) give (0, 0) and (2, 0.5). A text without glyphs is not counted as culled.
    if (view != nullptr && !laid->glyphs.empty() &&
        !view->MayShow(model, glm::vec3((laid->lo + laid->hi) * 0.5f, 0.0f),
                       glm::vec3((laid->hi - laid->lo) * 0.5f, 0.0f)))
    {
        ++_culled;
        return range;
    }
    for (const GlyphQuad& q : laid->glyphs)
        AddQuad(model, q.min, q.max, q.uvMin, q.uvMax, text.color);
    range.count = _vertices.size() - range.first;
    return range;
}

VertexRange GlTextRenderer::AddRect(const SpriteItem& rect, const ViewVolume* view)
{
    VertexRange range{_vertices.size(), 0};
    if (rect.color.a <= 0.0f) return range;
    if (view != nullptr &&
        !view->MayShow(rect.model, glm::vec3(0.0f), ViewVolume::HalfExtent(MeshShape::Quad)))
    {
        ++_culled;
        return range;
    }
    // Without a picture all four corners get uv -1, so the interpolated value stays negative
    // across the whole rectangle.
    if (rect.picture)
    {
        // The picture's first row is its top: v runs from 0 at the top edge to 1 at the bottom.
        AddQuad(rect.model, {-0.5f, -0.5f}, {0.5f, 0.5f}, {0, 1}, {1, 0}, rect.color);
        // Besides keeping the picture alive, this lets PictureTexture find its shared owner from
        // the bare pointer that Draw receives.
        _framePictures.push_back(rect.picture);
    }
    else
        AddQuad(rect.model, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-1, -1}, {-1, -1}, rect.color);
    range.count = 6;
    return range;
}

GLuint GlTextRenderer::PictureTexture(const engine::Texture* picture)
{
    auto found = _pictures.find(picture);
    if (found != _pictures.end())
    {
        // An expired reference locks to null, which differs from the picture asked for, so a
        // reused address never returns the old texture.
        const auto live = found->second.Source.lock();
        if (live.get() == picture) return found->second.Texture;
        // A new picture where a freed one was: upload it afresh.
        glDeleteTextures(1, &found->second.Texture);
        _pictures.erase(found);
    }
    std::shared_ptr<const engine::Texture> source;
    for (const auto& drawn : _framePictures)
        if (drawn.get() == picture) source = drawn;
    // A picture that no AddRect call added this frame has no owner to be found, and Draw skips the
    // range on 0.
    if (!source) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->Width, picture->Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->Rgba.data());
    // The entry holds a weak reference, so this cache does not prolong the picture's life.
    _pictures.emplace(picture, Picture{source, texture});
    return texture;
}

void GlTextRenderer::Upload()
{
    // Pictures that have gone since the last frame free their textures.
    for (auto it = _pictures.begin(); it != _pictures.end();)
    {
        if (it->second.Source.expired())
        {
            glDeleteTextures(1, &it->second.Texture);
            it = _pictures.erase(it);
        }
        else
            ++it;
    }
    // The flag is cleared only after the copy, so changes made before the texture exists stay
    // pending.
    if (_atlas.Dirty() && _texture != 0)
    {
        glBindTexture(GL_TEXTURE_2D, _texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _atlas.Size(), _atlas.Size(), GL_RED, GL_UNSIGNED_BYTE,
                        _atlas.Pixels().data());
        _atlas.ClearDirty();
    }
    if (_vertices.empty() || _vbo == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const std::size_t bytes = _vertices.size() * sizeof(QuadVertex);
    // Growing to twice the need spares later reallocations: a frame of 6000 bytes reserves 12000,
    // and later frames up to that size reuse it.
    if (bytes > _capacity)
    {
        _capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
}

// Upload must have sent this frame's vertices first. Blending and depth test are not set here, so
// the caller's state applies.
void GlTextRenderer::Draw(VertexRange range, const glm::mat4& viewProjection, const engine::Texture* picture)
{
    if (range.count == 0 || _vao == 0) return;
    // Looked up before the texture is bound below, because a first use uploads the picture and
    // changes the binding.
    const GLuint pictureTexture = picture != nullptr ? PictureTexture(picture) : 0;
    if (picture != nullptr && pictureTexture == 0) return;
    _shader.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(_usePicture, pictureTexture != 0 ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, pictureTexture != 0 ? pictureTexture : _texture);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(range.first), static_cast<GLsizei>(range.count));
}

} // namespace platform::gl
