#pragma once
// What the GL renderer draws in one frame, as flat lists of plain values. The platform walks the
// engine's scene once per frame and fills a DrawList (see SceneCollector); the renderer itself
// knows nothing of scene objects, which keeps it testable on its own and lets the benchmark
// time the two halves apart.
//
// Coordinates are the engine's: left-handed, x right, y up, z away from the camera. The
// camera's projection maps that space straight to GL clip space (see CameraMatrices), so
// nothing in here flips an axis.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine
{
struct Texture;
}

namespace platform::gl
{

// The procedural meshes. Unit sized and centred on the origin: box and bevelled box are 1 x 1 x 1,
// the sphere has diameter 1, the cylinder diameter 1 and height 1 along y, the quad is 1 x 1 in
// the x-y plane facing -z (towards a camera at the default rotation), the line is a unit-length
// bar along x whose thickness comes from its object's scale.
enum class MeshShape : std::uint8_t
{
    Box,
    BevelledBox,
    Cylinder,
    Sphere,
    Quad,
    Line
};
inline constexpr int MeshShapeCount = 6;

struct MeshItem
{
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 emission{0.0f}; // added to the shaded colour (rgb); alpha unused
    MeshShape shape = MeshShape::Box;
    bool lit = true;          // directional light + ambient, or flat colour
    bool transparent = false; // blended and sorted back to front; also implied by color.a < 1
};

enum class HAlign : std::uint8_t
{
    Left,
    Center,
    Right
};
enum class VAlign : std::uint8_t
{
    Top,
    Middle,
    Bottom
};

// A sprite: its picture (straight-alpha RGBA, rows from the top) stretched over the rectangle
// and tinted by color, or without a picture a flat coloured rectangle (also an immediate
// label's backing). model maps the unit quad (-0.5..0.5 in x and y) into world space, or into
// screen pixels when screenSpace is set.
struct SpriteItem
{
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    bool screenSpace = false;
    std::shared_ptr<const engine::Texture> picture;
};

// A run of text. In world space, model places the text's anchor point and plane (the text
// lies in the local x-y plane, reading along +x, y up) and size is the line height in local
// units. In screen space model is a transform in pixels (y up from the bottom-left corner) and
// size is the line height in pixels.
struct TextItem
{
    std::string text; // UTF-8; '\n' starts a new line
    // Who the text belongs to (the label), or null. The renderer keeps the laid-out glyphs of a
    // text with a source from frame to frame and lays it out again only when its text or
    // alignment changes.
    const void* source = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    float size = 1.0f;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool screenSpace = false;
};

struct CameraMatrices
{
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct Lighting
{
    glm::vec3 direction{0.3f, -0.6f, 0.75f}; // the way the light travels, world space
    glm::vec3 color{0.85f, 0.85f, 0.85f};
    glm::vec3 ambient{0.35f, 0.35f, 0.38f};
};

struct DrawList
{
    CameraMatrices camera;
    Lighting light;
    std::vector<MeshItem> meshes;
    std::vector<SpriteItem> sprites;
    std::vector<TextItem> texts;
    // The drawable's size in pixels, for leaving out screen-space items that lie off it; zero
    // when not known, and then every screen-space item is drawn.
    glm::ivec2 screenSize{0, 0};

    // Empties the lists but keeps their storage, the texts' string buffers included, so a warm
    // frame allocates nothing.
    void Clear()
    {
        meshes.clear();
        sprites.clear();
        // The buffers not taken in the last frame stay first, then this frame's in list order:
        // the n-th text of the next frame gets the n-th buffer, which has usually already
        // held a text of its size.
        _spareTexts.erase(_spareTexts.begin(),
                          _spareTexts.begin() + static_cast<std::ptrdiff_t>(_spareTaken));
        _spareTaken = 0;
        for (TextItem& item : texts)
            _spareTexts.push_back(std::move(item.text));
        texts.clear();
    }

    // A new text item at the end of `texts`, its string empty but with the storage of an
    // earlier frame's text when there is one.
    TextItem& AddText()
    {
        TextItem& item = texts.emplace_back();
        if (_spareTaken < _spareTexts.size())
        {
            item.text = std::move(_spareTexts[_spareTaken++]);
            item.text.clear();
        }
        return item;
    }

private:
    std::vector<std::string> _spareTexts;
    std::size_t _spareTaken = 0;
};

} // namespace platform::gl
