/*
 * Turns a DrawList into draw calls in two halves. Prepare culls, picks mesh details, sorts and
 * fills the CPU-side instance and vertex data, together with three lists of runs: opaque meshes,
 * transparent items and screen-space quads. Submit uploads that data and draws the lists in that
 * order. A run names a stretch of the shared data, so it only holds until the next Prepare. Create
 * has to succeed before Submit draws, and Create, Submit and the first Prepare after Create need a
 * current GL context.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Texture.h"
#include "platform/gl/MeshBuilder.h"
#include "platform/gl/ShaderSources.h"
#include "platform/gl/ViewVolume.h"

namespace platform::gl
{
namespace
{

// An alpha of 0.9995 still counts as opaque, while 254 / 255 (about 0.996) is blended.
bool IsTransparent(const MeshItem& m)
{
    return m.transparent || m.color.a < 0.999f;
}

} // namespace

GlRenderer::~GlRenderer()
{
    if (_instanceBuffer != 0) glDeleteBuffers(1, &_instanceBuffer);
}

// Puts the origin at the bottom left with y up; at 800 x 600, pixel (400, 300) lands on clip (0,
// 0). Sizes below 1 are raised to 1 because PrepareList may pass zero, which would divide by zero.
glm::mat4 GlRenderer::ScreenProjection(int width, int height)
{
    return glm::ortho(0.0f, static_cast<float>(std::max(width, 1)), 0.0f,
                      static_cast<float>(std::max(height, 1)), -1.0f, 1.0f);
}

// Shader and text setup failures return before _created is set, so Submit draws nothing. A font
// that does not load is only noted in _fontProblem and does not make the call fail.
Base::Failure GlRenderer::Create(const std::string& fontPath, int faceIndex)
{
    if (Base::Failure failure = _meshShader.Build(ShaderSources::MeshVertex(), ShaderSources::MeshFragment()))
        return failure;
    _uViewProjection = _meshShader.Uniform("uViewProjection");
    _uLightDirection = _meshShader.Uniform("uLightDirection");
    _uLightColor = _meshShader.Uniform("uLightColor");
    _uAmbient = _meshShader.Uniform("uAmbient");
    _uLit = _meshShader.Uniform("uLit");
    _meshes.Create();
    glGenBuffers(1, &_instanceBuffer);
    if (Base::Failure failure = _text.Create()) return failure;
    _fontProblem = _text.LoadFont(fontPath, faceIndex).value_or(std::string());
    _created = true;
    return std::nullopt;
}

// Draws a made-up frame that mixes shapes, lighting, sizes, blending, pictures and text, so the
// driver can do its first-use work here and not in the middle of a later frame. The viewport is
// small, but glClear ignores the viewport and wipes the whole bound target.
void GlRenderer::WarmUp()
{
    DrawList list;
    // Large items turn fine, tiny ones coarse; the full meshes share their pipeline state.
    list.screenSize = {4096, 4096};
    list.camera.clearColor = glm::vec4(0.0f);
    // Pictures of both kinds of size (a driver may treat powers of two apart).
    std::vector<std::shared_ptr<const engine::Texture>> pictures{
        engine::Texture::Create("WarmUp2", 2, 2, std::vector<std::uint8_t>(16, 255)),
        engine::Texture::Create("WarmUp3", 3, 3, std::vector<std::uint8_t>(36, 255))};
    // Gives 6 x 2 x 2 x 2 = 48 meshes. With identity matrices clip space is 2 units wide, so a 0.5
    // item spans 1024 of the 4096 pixels and a 1e-4 item about 0.2.
    for (int s = 0; s < MeshShapeCount; ++s)
        for (const bool lit : {false, true})
            for (const float size : {0.5f, 1e-4f})
                for (const float alpha : {1.0f, 0.5f})
                {
                    MeshItem& m = list.meshes.emplace_back();
                    m.model = glm::scale(glm::mat4(1.0f), glm::vec3(size));
                    m.shape = static_cast<MeshShape>(s);
                    m.lit = lit;
                    m.color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
                }
    for (const bool screenSpace : {false, true})
    {
        const glm::mat4 model =
            screenSpace
                ? glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(8.0f, 8.0f, 0.0f)), glm::vec3(4.0f))
                : glm::scale(glm::mat4(1.0f), glm::vec3(0.25f));
        list.sprites.push_back({model, glm::vec4(1.0f), screenSpace, nullptr});
        for (const auto& picture : pictures)
            list.sprites.push_back({model, glm::vec4(1.0f), screenSpace, picture});
        TextItem& text = list.AddText();
        text.text = "0";
        text.model = model;
        text.size = screenSpace ? 16.0f : 0.25f;
        text.screenSpace = screenSpace;
    }
    PrepareList(list);
    Submit(4, 4);
}

void GlRenderer::Prepare(const DrawList& list)
{
    // _created is tested so that a Prepare before Create does not use up the warm-up. The real
    // list is prepared afterwards and replaces what WarmUp collected, its statistics included.
    if (!_warm && _created)
    {
        _warm = true;
        WarmUp();
    }
    PrepareList(list);
}

// Sorts the meshes into buckets, then builds runs from the buckets and the depth-sorted items. The
// buckets and _sort hold indices into list and matter only during the call, but runs keep raw
// picture pointers, so the textures have to live until Submit has drawn them.
void GlRenderer::PrepareList(const DrawList& list)
{
    _camera = list.camera;
    _light = list.light;
    _instances.clear();
    _opaque.clear();
    _transparent.clear();
    _screen.clear();
    _sort.clear();
    _text.Begin();
    _stats = {};
    for (auto& shape : _buckets)
        for (auto& lit : shape)
            for (auto& bucket : lit)
                bucket.clear();

    const ViewVolume view(_camera.projection * _camera.view);
    int culled = 0, coarse = 0, fine = 0;
    // Clip units to pixels; without the drawable's size every mesh keeps its full detail.
    const bool sized = list.screenSize.x > 0 && list.screenSize.y > 0;
    // Clip space runs from -1 to 1, so one unit is half the drawable: 960 pixels at a width of
    // 1920.
    const glm::vec2 pixelsPerClip = glm::vec2(list.screenSize) * 0.5f;

    // Opaque meshes: one run per (shape, lighting, detail).
    for (std::size_t i = 0; i < list.meshes.size(); ++i)
    {
        const MeshItem& m = list.meshes[i];
        if (m.color.a <= 0.0f && m.emission == glm::vec4(0.0f)) continue; // faded out completely
        glm::vec2 extent;
        if (!view.MayShow(m.model, glm::vec3(0.0f), ViewVolume::HalfExtent(m.shape), &extent))
        {
            ++culled;
            continue;
        }
        // The item's on-screen bounding rectangle, its larger side in pixels.
        const glm::vec2 pixels = 2.0f * extent * pixelsPerClip;
        // Half extents of (0.1, 0.05) on 1920 x 1080 give 192 x 54 pixels, so 192 decides.
        const float larger = std::max(pixels.x, pixels.y);
        // A threshold of zero or less switches the fine mesh off for a shape.
        const float fineAbove = MeshBuilder::FineAbovePixels(m.shape);
        const MeshDetail detail = !sized                                             ? MeshDetail::Full
                                  : larger < MeshBuilder::CoarseBelowPixels(m.shape) ? MeshDetail::Coarse
                                  : fineAbove > 0.0f && larger > fineAbove           ? MeshDetail::Fine
                                                                                     : MeshDetail::Full;
        coarse += detail == MeshDetail::Coarse;
        fine += detail == MeshDetail::Fine;
        if (IsTransparent(m))
        {
            // Kind 0 is a mesh, 1 a sprite and 2 a text. The depth is filled in below, and the
            // last field, the position in _sort, breaks ties.
            _sort.push_back({0.0f, 0, detail, i, _sort.size()});
            continue;
        }
        _buckets[static_cast<std::size_t>(m.shape)][m.lit ? 1 : 0][static_cast<std::size_t>(detail)]
            .push_back(i);
    }
    for (int s = 0; s < MeshShapeCount; ++s)
    {
        for (int lit = 0; lit < 2; ++lit)
        {
            for (int detail = 0; detail < MeshDetailCount; ++detail)
            {
                const auto& bucket = _buckets[s][lit][detail];
                if (bucket.empty()) continue;
                // The run is recorded before its instances are appended, so the current size is
                // its first index. Two unlit and three lit boxes of one detail give runs (0, 2)
                // and (2, 3).
                _opaque.push_back({RunKind::Mesh, static_cast<MeshShape>(s), lit == 1,
                                   static_cast<MeshDetail>(detail), _instances.size(), bucket.size()});
                for (std::size_t i : bucket)
                {
                    const MeshItem& m = list.meshes[i];
                    _instances.push_back(MeshInstance::From(m.model, m.color, m.emission));
                }
            }
        }
    }

    // Transparent items: farthest first along the camera's view direction.
    for (std::size_t i = 0; i < list.sprites.size(); ++i)
    {
        const SpriteItem& sprite = list.sprites[i];
        if (sprite.screenSpace) continue;
        if (view.MayShow(sprite.model, glm::vec3(0.0f), ViewVolume::HalfExtent(MeshShape::Quad)))
            _sort.push_back({0.0f, 1, MeshDetail::Full, i, _sort.size()});
        else
            ++culled;
    }
    for (std::size_t i = 0; i < list.texts.size(); ++i)
        if (!list.texts[i].screenSpace) _sort.push_back({0.0f, 2, MeshDetail::Full, i, _sort.size()});
    for (SortItem& item : _sort)
    {
        const glm::mat4& model = item.kind == 0   ? list.meshes[item.index].model
                                 : item.kind == 1 ? list.sprites[item.index].model
                                                  : list.texts[item.index].model;
        // Measures along the view direction from the item's origin, not the straight-line
        // distance, so one depth stands for the whole item.
        item.depth = glm::dot(glm::vec3(model[3]) - _camera.position, _camera.forward);
        if (std::isnan(item.depth)) item.depth = 0.0f; // the sort below needs an order
    }
    // Equal depths keep the list's order. std::sort with that tie-break gives what a stable
    // sort would, without the temporary buffer std::stable_sort allocates in every frame.
    std::sort(_sort.begin(), _sort.end(),
              [](const SortItem& a, const SortItem& b)
              { return a.depth > b.depth || (a.depth == b.depth && a.order < b.order); });
    for (const SortItem& item : _sort)
    {
        if (item.kind == 0)
        {
            const MeshItem& m = list.meshes[item.index];
            // Only neighbours in the sorted order may merge, or the blending order would change:
            // box, box, text, box becomes three runs even when the boxes match.
            Run* last = _transparent.empty() ? nullptr : &_transparent.back();
            if (last && last->kind == RunKind::Mesh && last->shape == m.shape && last->lit == m.lit &&
                last->detail == item.detail && last->first + last->count == _instances.size())
            {
                ++last->count;
            }
            else
            {
                _transparent.push_back({RunKind::Mesh, m.shape, m.lit, item.detail, _instances.size(), 1});
            }
            _instances.push_back(MeshInstance::From(m.model, m.color, m.emission));
            continue;
        }
        const VertexRange range = item.kind == 1 ? _text.AddRect(list.sprites[item.index])
                                                 : _text.AddText(list.texts[item.index], &view);
        if (range.count == 0) continue;
        const engine::Texture* picture = item.kind == 1 ? list.sprites[item.index].picture.get() : nullptr;
        Run* last = _transparent.empty() ? nullptr : &_transparent.back();
        if (last && last->kind == RunKind::Quads && last->picture == picture &&
            last->first + last->count == range.first)
            last->count += range.count;
        else
            _transparent.push_back({RunKind::Quads, MeshShape::Quad, false, MeshDetail::Full, range.first,
                                    range.count, picture});
    }

    // Screen-space items in list order: rectangles first, so a label's backing lies under text.
    // Without the drawable's size nothing is left out here.
    const ViewVolume screen(ScreenProjection(list.screenSize.x, list.screenSize.y));
    const ViewVolume* screenView = sized ? &screen : nullptr;
    // Consecutive quads of the same picture (or none) share a run.
    const auto addScreen = [this](VertexRange range, const engine::Texture* picture)
    {
        if (range.count == 0) return;
        Run* last = _screen.empty() ? nullptr : &_screen.back();
        if (last && last->picture == picture && last->first + last->count == range.first)
            last->count += range.count;
        else
            _screen.push_back({RunKind::Quads, MeshShape::Quad, false, MeshDetail::Full, range.first,
                               range.count, picture});
    };
    for (const SpriteItem& s : list.sprites)
        if (s.screenSpace) addScreen(_text.AddRect(s, screenView), s.picture.get());
    for (const TextItem& t : list.texts)
        if (t.screenSpace) addScreen(_text.AddText(t, screenView), nullptr);

    _stats.meshInstances = static_cast<int>(_instances.size());
    _stats.textVertices = static_cast<int>(_text.VertexCount());
    _stats.culled = culled + _text.Culled();
    _stats.coarse = coarse;
    _stats.fine = fine;
}

// first and count mean vertices for quads and instances for meshes. The mesh state is set afresh
// for each run because a quad run in between may have switched programs and vertex arrays.
void GlRenderer::DrawRun(const Run& run, const glm::mat4& viewProjection)
{
    if (run.kind == RunKind::Quads)
    {
        _text.Draw({run.first, run.count}, viewProjection, run.picture);
        ++_stats.drawCalls;
        return;
    }
    _meshShader.Use();
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(_uLightDirection, 1, &_light.direction[0]);
    glUniform3fv(_uLightColor, 1, &_light.color[0]);
    glUniform3fv(_uAmbient, 1, &_light.ambient[0]);
    glUniform1i(_uLit, run.lit ? 1 : 0);
    _meshes.Bind(run.shape, run.detail, _instanceBuffer, run.first);
    glDrawElementsInstanced(GL_TRIANGLES, _meshes.IndexCount(run.shape, run.detail), GL_UNSIGNED_SHORT,
                            nullptr, static_cast<GLsizei>(run.count));
    ++_stats.drawCalls;
}

void GlRenderer::Submit(int width, int height)
{
    if (!_created) return;
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    const glm::vec4& clear = _camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (!_instances.empty())
    {
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        const std::size_t bytes = _instances.size() * sizeof(MeshInstance);
        // Grows by half so that a slowly rising count does not reallocate each time: 100 instances
        // of 144 bytes need 14400 and reserve 21600, enough for 150.
        if (bytes > _instanceCapacity)
        {
            _instanceCapacity = bytes + bytes / 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());
    }
    _text.Upload();

    const glm::mat4 viewProjection = _camera.projection * _camera.view;
    // Mesh data winds counter-clockwise around outward normals; seen through the engine's
    // left-handed camera that is clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets an item at exactly the depth already drawn, such as a label lying on a
    // surface, still show.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    for (const Run& run : _opaque)
        DrawRun(run, viewProjection);

    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1
    // x 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Opaque meshes still hide these items, but these do not hide one another; the sorted order
    // settles what lies on top.
    glDepthMask(GL_FALSE);
    for (const Run& run : _transparent)
    {
        // Quads show from both sides; the state is set per run since both kinds mix in this list.
        if (run.kind == RunKind::Quads)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        DrawRun(run, viewProjection);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // PrepareList culled these items against list.screenSize when it was known, so that and the
    // size given here need to agree.
    const glm::mat4 screen = ScreenProjection(width, height);
    for (const Run& run : _screen)
        DrawRun(run, screen);
    glDepthMask(GL_TRUE);
    // Keeps a later index-buffer binding from changing the last mesh's vertex array.
    glBindVertexArray(0);
}

} // namespace platform::gl
