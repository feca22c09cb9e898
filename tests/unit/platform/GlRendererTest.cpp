// The GL renderer drawing offscreen (EGL surfaceless + framebuffer object, no X server): items
// land where the camera puts them, lighting, emission, back-to-front blending, instanced
// batches, screen-space and world-space text.
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlFramebuffer.h"
#include "support/OffscreenGl.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace platform::gl;

namespace
{

// With the camera's 10-unit height, 320 rows give 32 pixels per world unit, and the width follows
// the same scale because the projection uses W / H. Sample positions and text boxes in the tests
// depend on this ratio.
constexpr int W = 180;
constexpr int H = 320;

struct Rgb
{
    int r, g, b;
};

// Tests fill list, call Draw and then read pixels through At and CountNear. Project gives the
// matching pixel for a world point, so expectations can be written in world units.
class OffscreenRenderer : public TestSupport::OffscreenGl
{
protected:
    OffscreenRenderer() : OffscreenGl(W, H) {}

    void SetUp() override
    {
        OffscreenGl::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would run on a failed setup.
        if (HasFatalFailure()) return;
        // Non-fatal on purpose: a missing font marks the test as failed, but the shapes are still
        // drawn and checked.
        EXPECT_TRUE(renderer.FontProblem().empty()) << renderer.FontProblem();
        // Orthographic camera 5 units tall above and below, at z = -10 looking along +z.
        const float aspect = static_cast<float>(W) / H;
        // The half width is 5 * 0.5625 = 2.8125 units, so anything placed beyond about x = 2.8
        // falls outside the image.
        list.camera.projection = glm::orthoLH_NO(-5.0f * aspect, 5.0f * aspect, -5.0f, 5.0f, 0.3f, 100.0f);
        // The view adds 10 to z, putting world z = 0 at depth 10, between the near and far planes.
        // Position and forward describe the same pose separately, so a change to one must be made
        // to the others.
        list.camera.view = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
        list.camera.position = {0, 0, -10};
        list.camera.forward = {0, 0, 1};
        list.camera.clearColor = {0, 0, 0, 1};
    }

    // Where a world point lands, in pixels from the top-left corner.
    glm::ivec2 Project(glm::vec3 p) const
    {
        // Worked example: (0, 2, 0) has ndc (0, 0.4), which becomes x = 0.5 * 180 = 90 and y = 0.6
        // * 0.5 * 320 = 96. The y term is flipped because ndc grows upwards while pixel rows count
        // down.
        const glm::vec4 clip = list.camera.projection * list.camera.view * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x + 1.0f) * 0.5f * W), static_cast<int>((1.0f - ndc.y) * 0.5f * H)};
    }

    Rgb At(glm::ivec2 p) const
    {
        // Four bytes per pixel, rows stored from the top. There is no bounds check, so p must lie
        // inside W by H.
        const std::size_t i = (static_cast<std::size_t>(p.y) * W + static_cast<std::size_t>(p.x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // Counts over a half-open box: lo is included, hi is not. Each channel must be within the
    // tolerance by itself, so one channel that is far off rules the pixel out.
    int CountNear(glm::ivec2 lo, glm::ivec2 hi, Rgb colour, int tolerance) const
    {
        int n = 0;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x)
            {
                const Rgb c = At({x, y});
                n += std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                     std::abs(c.b - colour.b) <= tolerance;
            }
        return n;
    }

    static MeshItem Mesh(MeshShape shape, glm::vec3 at, glm::vec4 colour, bool lit = false,
                         float scale = 1.0f)
    {
        MeshItem m;
        m.shape = shape;
        // The scale is applied before the translation, so it changes the size about the shape's
        // own centre and leaves the position at `at`.
        m.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(scale));
        m.color = colour;
        m.lit = lit;
        return m;
    }
};

// A macro rather than a function, so that a failure reports the line of the calling test. The
// pixel is read once into a_, and the do-while makes the whole a single statement.
#define EXPECT_RGB(actual, R, G, B, tol)                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        const Rgb a_ = (actual);                                                                             \
        EXPECT_NEAR(a_.r, R, tol);                                                                           \
        EXPECT_NEAR(a_.g, G, tol);                                                                           \
        EXPECT_NEAR(a_.b, B, tol);                                                                           \
    } while (0)

TEST_F(OffscreenRenderer, ShapesLandAtTheirProjectedCentres)
{
    const struct
    {
        MeshShape shape;
        glm::vec3 at;
        Rgb colour;
    } items[] = {
        {MeshShape::Box, {-1.5f, 3.0f, 0.0f}, {255, 0, 0}},
        {MeshShape::BevelledBox, {1.5f, 3.0f, 0.0f}, {0, 255, 0}},
        {MeshShape::Sphere, {-1.5f, 0.0f, 0.0f}, {0, 0, 255}},
        {MeshShape::Cylinder, {1.5f, 0.0f, 0.0f}, {255, 255, 0}},
        {MeshShape::Quad, {-1.5f, -3.0f, 0.0f}, {255, 0, 255}},
        {MeshShape::Line, {1.5f, -3.0f, 0.0f}, {0, 255, 255}},
    };
    for (const auto& item : items)
        list.meshes.push_back(
            Mesh(item.shape, item.at,
                 glm::vec4(item.colour.r / 255.0f, item.colour.g / 255.0f, item.colour.b / 255.0f, 1.0f)));
    Draw();
    for (const auto& item : items)
        EXPECT_RGB(At(Project(item.at)), item.colour.r, item.colour.g, item.colour.b, 2);
    // Between the shapes, the clear colour.
    EXPECT_RGB(At(Project({0.0f, 1.5f, 0.0f})), 0, 0, 0, 0);
    // The bottom row of shapes ends at y = -3.5, so this point lies a full unit below it.
    EXPECT_RGB(At(Project({0.0f, -4.5f, 0.0f})), 0, 0, 0, 0);
    // Six opaque shapes, six instanced draws.
    EXPECT_EQ(renderer.Stats().drawCalls, 6);
}

TEST_F(OffscreenRenderer, ManyBoxesOfOneShapeAreOneDraw)
{
    // The remainder picks one of 20 columns and the integer division one of 15 rows: i = 47 lands
    // in column 7, row 2.
    for (int i = 0; i < 300; ++i)
        list.meshes.push_back(Mesh(MeshShape::Box, {-2.0f + (i % 20) * 0.2f, -3.0f + (i / 20) * 0.4f, 0.0f},
                                   {1, 1, 1, 1}, true, 0.1f));
    Draw();
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    EXPECT_EQ(renderer.Stats().meshInstances, 300);
}

TEST_F(OffscreenRenderer, DirectionalLightAmbientAndEmission)
{
    list.light.ambient = glm::vec3(0.2f);
    list.light.color = glm::vec3(0.5f);
    list.light.direction = {0, 0, 1}; // shining into the screen, onto the quads' faces
    list.meshes.push_back(Mesh(MeshShape::Quad, {-1.0f, 2.0f, 0.0f}, {1, 1, 1, 1}, true));
    list.meshes.push_back(Mesh(MeshShape::Quad, {1.0f, 2.0f, 0.0f}, {1, 1, 1, 1}, false));
    // The base colour is black, so light and ambient add nothing and the green read back comes
    // from emission alone.
    MeshItem glowing = Mesh(MeshShape::Quad, {0.0f, -2.0f, 0.0f}, {0, 0, 0, 1}, true);
    glowing.emission = {0, 1, 0, 0};
    list.meshes.push_back(glowing);
    Draw();
    EXPECT_RGB(At(Project({-1.0f, 2.0f, 0.0f})), 179, 179, 179, 3); // 0.2 + 0.5 of full light
    EXPECT_RGB(At(Project({1.0f, 2.0f, 0.0f})), 255, 255, 255, 1);  // unlit: its own colour
    EXPECT_RGB(At(Project({0.0f, -2.0f, 0.0f})), 0, 255, 0, 2);

    // The list is kept between draws, so only the light changes. What remains is the ambient 0.2 *
    // 255 = 51.
    list.light.direction = {0, 0, -1}; // from behind: only ambient on the faces
    Draw();
    EXPECT_RGB(At(Project({-1.0f, 2.0f, 0.0f})), 51, 51, 51, 3);
}

TEST_F(OffscreenRenderer, TransparentItemsBlendBackToFrontWhateverTheirOrder)
{
    // Listed nearest first; the far blue must still be drawn first.
    list.meshes.push_back(Mesh(MeshShape::Quad, {0.0f, 0.0f, -2.0f}, {1, 0, 0, 0.5f}, false, 2.0f));
    // Blue lies 12 units from the camera and red 8. Blue first gives (0, 0, 128), then red over it
    // (128, 0, 64); the listed order would give (64, 0, 128) instead.
    list.meshes.push_back(Mesh(MeshShape::Quad, {0.0f, 0.0f, 2.0f}, {0, 0, 1, 0.5f}, false, 2.0f));
    // An opaque quad hides a transparent one behind it.
    list.meshes.push_back(Mesh(MeshShape::Quad, {0.0f, 3.0f, 0.0f}, {0, 1, 0, 1}, false));
    // At scale 2 this quad spans y = 2 to 4, while the opaque one spans 2.5 to 3.5. That leaves a
    // visible strip above, which is sampled at y = 3.8.
    list.meshes.push_back(Mesh(MeshShape::Quad, {0.0f, 3.0f, 3.0f}, {1, 0, 0, 0.5f}, false, 2.0f));
    // Completely faded items draw nothing.
    list.meshes.push_back(Mesh(MeshShape::Box, {0.0f, -3.0f, 0.0f}, {1, 1, 1, 0.0f}, false));
    Draw();
    EXPECT_RGB(At(Project({0.0f, 0.0f, 0.0f})), 128, 0, 64, 3); // red over (blue over black)
    EXPECT_RGB(At(Project({0.0f, 3.0f, 0.0f})), 0, 255, 0, 1);
    EXPECT_RGB(At(Project({0.0f, 3.8f, 0.0f})), 128, 0, 0, 3); // beyond the opaque quad's edge
    EXPECT_RGB(At(Project({0.0f, -3.0f, 0.0f})), 0, 0, 0, 0);
}

TEST_F(OffscreenRenderer, TextInTheWorldAndOnTheScreen)
{
    TextItem caption;
    caption.text = "第 1 关";
    caption.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 2.0f, 0.0f));
    caption.size = 1.0f;
    caption.color = {1, 1, 1, 1};
    list.texts.push_back(caption);

    TextItem hud;
    hud.text = "12";
    hud.screenSpace = true;
    // Screen-space models are in pixels with y growing upwards from the bottom, whereas At counts
    // rows from the top. Hence the checks below use H - 40 and H - 20.
    hud.model = glm::translate(glm::mat4(1.0f), glm::vec3(W / 2.0f, 40.0f, 0.0f)); // 40 px above the bottom
    hud.size = 30.0f;
    hud.color = {1, 1, 0, 1};
    list.texts.push_back(hud);

    SpriteItem backing;
    backing.screenSpace = true;
    backing.model =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(20.0f, 20.0f, 0.0f)), glm::vec3(20.0f));
    backing.color = {0, 0, 1, 1};
    list.sprites.push_back(backing);
    Draw();

    const glm::ivec2 c = Project({0.0f, 2.0f, 0.0f});
    const int pxPerUnit = H / 10;
    // The box is four units wide and one tall around the caption: x from 26 to 154, y from 80 to
    // 112. Strokes are counted with a wide tolerance instead of comparing exact pixels, so small
    // differences in glyph shape or edge smoothing do not matter.
    const int white = CountNear({c.x - pxPerUnit * 2, c.y - pxPerUnit / 2},
                                {c.x + pxPerUnit * 2, c.y + pxPerUnit / 2}, {255, 255, 255}, 40);
    EXPECT_GT(white, 60) << "the caption's strokes";
    // Nothing white far away from it.
    EXPECT_EQ(CountNear({0, H - 100}, {W, H - 60}, {255, 255, 255}, 40), 0);

    const int yellow = CountNear({W / 2 - 30, H - 40 - 15}, {W / 2 + 30, H - 40 + 15}, {255, 255, 0}, 40);
    EXPECT_GT(yellow, 30) << "the screen-space digits";
    EXPECT_RGB(At({20, H - 20}), 0, 0, 255, 1);
}

} // namespace
