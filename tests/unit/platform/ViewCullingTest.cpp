// Items wholly outside the camera's view are left out before they reach GL; items inside it,
// and items that reach into it from outside (straddling an edge, a long turned bar whose centre
// is far off screen, a caption hanging into view), are still drawn. Drawn offscreen through EGL.
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/ViewVolume.h"
#include "support/OffscreenGl.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

using namespace platform::gl;

namespace
{

constexpr int W = 180;
constexpr int H = 320;
constexpr float HalfHeight = 5.0f;
constexpr float HalfWidth = HalfHeight * W / H; // 2.8125

CameraMatrices OrthoCamera()
{
    // 5 units above and below the centre, at z = -10 looking along +z, near 0.3, far 100.
    CameraMatrices camera;
    camera.projection = glm::orthoLH_NO(-HalfWidth, HalfWidth, -HalfHeight, HalfHeight, 0.3f, 100.0f);
    camera.view = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
    camera.position = {0, 0, -10};
    camera.forward = {0, 0, 1};
    camera.clearColor = {0, 0, 0, 1};
    return camera;
}

glm::mat4 Place(glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f), float turnDegrees = 0.0f)
{
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(turnDegrees), {0, 0, 1}),
                      scale);
}

struct Case
{
    const char* what;
    MeshShape shape;
    glm::mat4 model;
    bool shows;
};

// Unit meshes (half extent 0.5) around the view's edges.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"in the middle", MeshShape::Box, Place({0, 0, 0}), true},
        {"straddling the left edge", MeshShape::BevelledBox, Place({-HalfWidth - 0.3f, 0, 0}), true},
        {"straddling the top edge", MeshShape::Sphere, Place({0, HalfHeight + 0.4f, 0}), true},
        {"just past the right edge", MeshShape::Box, Place({HalfWidth + 0.55f, 0, 0}), false},
        {"just below the bottom edge", MeshShape::Cylinder, Place({0, -HalfHeight - 0.6f, 0}), false},
        {"a board's height below", MeshShape::BevelledBox, Place({0, -22.0f, 0}), false},
        {"beside the view, turned 45 degrees into reach", MeshShape::Box,
         Place({HalfWidth + 0.65f, 0, 0}, glm::vec3(1.0f), 45.0f), true}, // corner at +0.707
        {"long bar centred far left, reaching in", MeshShape::Line,
         Place({-12.0f, 1.0f, 0}, {20.0f, 0.2f, 0.2f}), true},
        {"long bar centred far left, stopping short", MeshShape::Line,
         Place({-14.0f, 1.0f, 0}, {20.0f, 0.2f, 0.2f}), false},
        {"long bar turned upright beside the view", MeshShape::Line,
         Place({-4.0f, 0, 0}, {20.0f, 0.2f, 0.2f}, 90.0f), false},
        {"quad reaching in at the top edge", MeshShape::Quad, Place({0, HalfHeight + 0.45f, 0}), true},
        {"behind the camera", MeshShape::Box, Place({0, 0, -11.0f}), false},
        {"beyond the far plane", MeshShape::Sphere, Place({0, 0, 91.0f}), false},
        {"reaching past the near plane", MeshShape::Box, Place({0, 0, -9.9f}), true},
    };
    return cases;
}

TEST(ViewVolume, KeepsWhatReachesIntoTheViewAndDropsTheRest)
{
    const CameraMatrices camera = OrthoCamera();
    const ViewVolume view(camera.projection * camera.view);
    for (const Case& c : Cases())
        EXPECT_EQ(view.MayShow(c.model, glm::vec3(0.0f), ViewVolume::HalfExtent(c.shape)), c.shows) << c.what;

    // A perspective camera takes the general path: same answers for boxes clearly in or out.
    const glm::mat4 perspective =
        glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(W) / H, 0.3f, 100.0f) * camera.view;
    const ViewVolume wide(perspective);
    EXPECT_TRUE(wide.MayShow(Place({0, 0, 0}), glm::vec3(0.0f), glm::vec3(0.5f)));
    EXPECT_TRUE(wide.MayShow(Place({0, 6.3f, 0}), glm::vec3(0.0f), glm::vec3(0.5f))) << "the cone is wider";
    EXPECT_FALSE(wide.MayShow(Place({0, 8.0f, 0}), glm::vec3(0.0f), glm::vec3(0.5f)));
    EXPECT_FALSE(wide.MayShow(Place({0, 0, -11.0f}), glm::vec3(0.0f), glm::vec3(0.5f)));
}

class CullingRenderer : public TestSupport::OffscreenGl
{
protected:
    CullingRenderer() : OffscreenGl(W, H) {}

    void SetUp() override
    {
        OffscreenGl::SetUp();
        if (HasFatalFailure()) return;
        list.camera = OrthoCamera();
        list.screenSize = {W, H};
    }

    // Pixels of the frame that are not the black clear colour, in a column range (from the left).
    int LitPixels(int x0, int x1) const
    {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const std::size_t i = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
                n += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30;
            }
        return n;
    }
};

TEST_F(CullingRenderer, SubmitsOnlyTheMeshesThatCanShow)
{
    int shows = 0;
    for (const Case& c : Cases())
    {
        MeshItem m;
        m.shape = c.shape;
        m.model = c.model;
        m.color = {1, 1, 1, 1};
        m.lit = false;
        list.meshes.push_back(m);
        shows += c.shows;
    }
    // A transparent one off screen goes too, and one straddling the edge stays.
    MeshItem ghost = list.meshes.front();
    ghost.color.a = 0.5f;
    ghost.model = Place({0, 30.0f, 0});
    list.meshes.push_back(ghost);
    ghost.model = Place({HalfWidth + 0.2f, -2.0f, 0});
    list.meshes.push_back(ghost);
    ++shows;

    Draw();
    EXPECT_EQ(renderer.Stats().meshInstances, shows);
    EXPECT_EQ(renderer.Stats().culled, static_cast<int>(list.meshes.size()) - shows);
    // The straddling boxes do reach the picture: the left edge's column is lit.
    EXPECT_GT(LitPixels(0, 2), 0);
}

TEST_F(CullingRenderer, EverythingOffScreenDrawsNothing)
{
    for (int i = 0; i < 50; ++i)
    {
        MeshItem m;
        m.shape = i % 2 ? MeshShape::Sphere : MeshShape::BevelledBox;
        m.model = Place({0, 12.0f + static_cast<float>(i) * 2.0f, 0});
        list.meshes.push_back(m);
    }
    Draw();
    EXPECT_EQ(renderer.Stats().meshInstances, 0);
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    EXPECT_EQ(renderer.Stats().culled, 50);
    EXPECT_EQ(LitPixels(0, W), 0);
}

TEST_F(CullingRenderer, TextAndSpritesInTheWorldAndOnTheScreen)
{
    const auto text = [](std::string s, glm::mat4 model, float size, bool screen)
    {
        TextItem t;
        t.text = std::move(s);
        t.model = model;
        t.size = size;
        t.screenSpace = screen;
        return t;
    };
    // World space: a caption in view, one a board below, and a right-aligned caption whose
    // anchor is off to the right while its text runs back into view.
    list.texts.push_back(text("第 1 关", Place({0, 2.0f, 0}), 1.0f, false));
    list.texts.push_back(text("第 2 关", Place({0, -22.0f, 0}), 1.0f, false));
    TextItem hanging = text("第 12345 关", Place({HalfWidth + 1.0f, -2.0f, 0}), 1.0f, false);
    hanging.hAlign = HAlign::Right;
    list.texts.push_back(hanging);
    // Screen space, in pixels from the bottom-left corner.
    list.texts.push_back(text("12", Place({W / 2.0f, 40.0f, 0}), 30.0f, true));
    list.texts.push_back(text("12", Place({W / 2.0f, H + 100.0f, 0}), 30.0f, true));

    SpriteItem sprite;
    sprite.color = {0, 0, 1, 1};
    sprite.model = Place({0, -3.0f, 0}, {1, 1, 1});
    list.sprites.push_back(sprite);
    sprite.model = Place({HalfWidth + 2.0f, -3.0f, 0}, {1, 1, 1});
    list.sprites.push_back(sprite);
    sprite.screenSpace = true;
    sprite.model = Place({-5.0f, 20.0f, 0}, {20, 20, 1}); // straddles the left edge of the screen
    list.sprites.push_back(sprite);
    sprite.model = Place({-50.0f, 20.0f, 0}, {20, 20, 1});
    list.sprites.push_back(sprite);

    Draw();
    EXPECT_EQ(renderer.Stats().culled, 4) << "the far caption, the off-screen digits and two rectangles";
    EXPECT_GT(LitPixels(W - 20, W), 0) << "the right-aligned caption runs in from the right edge";
    EXPECT_GT(LitPixels(0, 2), 0) << "the straddling screen rectangle";

    // Without the drawable's size, screen items are all kept.
    list.screenSize = {0, 0};
    Draw();
    EXPECT_EQ(renderer.Stats().culled, 2);
}

} // namespace

namespace
{

TEST_F(CullingRenderer, SmallRoundedMeshesUseTheCoarseMeshAndStillLandInPlace)
{
    // 32 px per unit: a 0.5-unit box is 16 px across, a 3-unit one 96 px.
    MeshItem small;
    small.shape = MeshShape::BevelledBox;
    small.model = Place({-1.5f, 2.0f, 0}, glm::vec3(0.5f));
    small.color = {1, 0, 0, 1};
    small.lit = false;
    MeshItem big = small;
    big.model = Place({0, -2.0f, 0}, glm::vec3(3.0f));
    big.color = {0, 1, 0, 1};
    list.meshes = {small, big};
    Draw();
    EXPECT_EQ(renderer.Stats().coarse, 1);
    EXPECT_EQ(renderer.Stats().drawCalls, 2) << "one run per detail";
    const auto at = [&](glm::vec3 p)
    {
        const glm::vec4 clip = list.camera.projection * list.camera.view * glm::vec4(p, 1.0f);
        const int x = static_cast<int>((clip.x + 1.0f) * 0.5f * W),
                  y = static_cast<int>((1.0f - clip.y) * 0.5f * H);
        const std::size_t i = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
        return glm::ivec3(pixels[i], pixels[i + 1], pixels[i + 2]);
    };
    EXPECT_EQ(at({-1.5f, 2.0f, 0}), glm::ivec3(255, 0, 0));
    EXPECT_EQ(at({0, -2.0f, 0}), glm::ivec3(0, 255, 0));

    // Without the drawable's size, full detail.
    list.screenSize = {0, 0};
    Draw();
    EXPECT_EQ(renderer.Stats().coarse, 0);
}

TEST_F(CullingRenderer, ALargeRoundedMeshUsesTheFineMesh)
{
    // 32 px per unit: an 11-unit box is 352 px across, more than a bevel's own mesh rounds well.
    MeshItem panel;
    panel.shape = MeshShape::BevelledBox;
    panel.model = Place({0, 0, 0}, glm::vec3(11.0f, 11.0f, 0.3f));
    panel.color = {0, 0, 1, 1};
    panel.lit = false;
    MeshItem ball = panel;
    ball.shape = MeshShape::Sphere;
    ball.model = Place({0, 0, -1.0f}, glm::vec3(11.0f));
    list.meshes = {panel, ball};
    Draw();
    EXPECT_EQ(renderer.Stats().fine, 1) << "the bevel only: a sphere's own mesh is round enough";
    EXPECT_EQ(renderer.Stats().coarse, 0);
    list.screenSize = {0, 0};
    Draw();
    EXPECT_EQ(renderer.Stats().fine, 0) << "without the drawable's size, the shape's own mesh";
}

} // namespace
