#pragma once
// The renderer shared by the desktop and web builds.
//
// A frame is drawn in two halves so that the CPU work can be measured apart from GL:
//   Prepare(list)  sorts and packs the frame on the CPU: opaque meshes grouped by shape and
//                  lighting into instance runs, transparent items (blended meshes, sprites and
//                  world-space text) in one back-to-front order, screen-space items last;
//   Submit(w, h)   uploads the packed buffers and issues the draws into the bound framebuffer.
// Opaque meshes of one shape cost one instanced draw whatever their number; transparent ones
// are drawn in sorted runs, consecutive items of one shape sharing an instanced draw.
// Prepare leaves out every item that lies wholly outside the camera's view (see ViewVolume),
// and screen-space items that lie off the drawable when the list gives its size. When the list
// gives that size, rounded meshes that cover only a few pixels are drawn with their coarse mesh
// (MeshBuilder::BuildCoarse), which looks the same there at a fraction of the vertex work, and
// the few that cover much of the screen with their fine one (MeshBuilder::BuildFine), so that
// their rounds stay round.
//
// A driver compiles the code of a pipeline state (shader, blending, depth, texture format) the
// first time a draw uses it, which on a software driver takes several frames' time. So the
// first Prepare, before the frame it was given, draws one small frame of its own into the bound
// framebuffer that uses every state a frame can use (each shape fine and coarse, lit and flat,
// opaque and blended; flat rectangles, the glyph atlas and pictures in the world and on the
// screen); the real frame then clears it. Every later frame finds its states compiled.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "base/Result.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlShader.h"
#include "platform/gl/GlTextRenderer.h"

namespace platform::gl
{

struct RendererStats
{
    int drawCalls = 0;
    int meshInstances = 0;
    int textVertices = 0;
    int culled = 0; // meshes, sprites and texts left out as off screen
    int coarse = 0; // meshes drawn with their shape's coarse mesh
    int fine = 0;   // meshes drawn with their shape's fine mesh
};

class GlRenderer
{
public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Needs a current GL 3.3 core / GLES 3.0 context with its entry points loaded. A shader that
    // does not build is a failure; a missing font is not (text is skipped, FontProblem() says why).
    Base::Failure Create(const std::string& fontPath, int faceIndex);
    // Why text is not drawn; empty when the font loaded.
    const std::string& FontProblem() const { return _fontProblem; }

    void Prepare(const DrawList& list);
    void Submit(int width, int height);
    void Render(const DrawList& list, int width, int height)
    {
        Prepare(list);
        Submit(width, height);
    }

    const RendererStats& Stats() const { return _stats; }
    FontAtlas& Atlas() { return _text.Atlas(); }

    // Projection for screen-space items: pixels with y up from the bottom-left corner.
    static glm::mat4 ScreenProjection(int width, int height);

private:
    enum class RunKind : unsigned char
    {
        Mesh,
        Quads
    };
    struct Run
    {
        RunKind kind;
        MeshShape shape;
        bool lit;
        MeshDetail detail;
        std::size_t first; // instance index (meshes) or vertex index (quads)
        std::size_t count;
        // Quads of one sprite's picture; null for text and flat rectangles (the glyph atlas).
        const engine::Texture* picture = nullptr;
    };
    struct SortItem
    {
        float depth;
        unsigned char kind; // 0 mesh, 1 sprite, 2 text
        MeshDetail detail;  // meshes: which of the shape's meshes draws it
        std::size_t index;
        std::size_t order; // place in the list before sorting: ties keep it
    };

    void DrawRun(const Run& run, const glm::mat4& viewProjection);
    void PrepareList(const DrawList& list);
    // Draws the frame of every pipeline state (see the top of the file).
    void WarmUp();

    GlShader _meshShader;
    GLint _uViewProjection = -1, _uLightDirection = -1, _uLightColor = -1, _uAmbient = -1, _uLit = -1;
    GlMeshCache _meshes;
    GlTextRenderer _text;
    GLuint _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;

    // The prepared frame.
    CameraMatrices _camera;
    Lighting _light;
    std::vector<MeshInstance> _instances;
    std::vector<Run> _opaque, _transparent, _screen;
    std::vector<SortItem> _sort;
    std::vector<std::size_t> _buckets[MeshShapeCount][2][MeshDetailCount]; // [shape][lit][detail]
    RendererStats _stats;
    std::string _fontProblem;
    bool _created = false;
    bool _warm = false;
};

} // namespace platform::gl
