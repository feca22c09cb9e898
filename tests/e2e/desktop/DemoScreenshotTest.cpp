// The demo scene rendered offscreen (EGL, no X server) as the screenshot option renders it: the
// picture is not blank, the caption's strokes are where its label is, and every box shows its
// own colour at the pixel where the camera puts its centre.
#include "demo/DemoScene.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{

constexpr int W = 360;
constexpr int H = 640;

struct Pixel
{
    float r, g, b;
};

TEST(DemoScreenshot, BoxesSitWhereTheCameraPutsThemAndTheCaptionIsDrawn)
{
    TestSupport::TempFolder folder("quorlet-demo-shot-");
    const std::filesystem::path& dir = folder.Path();
    engine::RunOptions options;
    options.DataDir = dir;
    options.AssetsDir = QUORLET_TEST_ASSETS;
    options.Width = W;
    options.Height = H;

    platform::desktop::EglOffscreen context;
    std::string error, warning;
    ASSERT_TRUE(context.Create(&error)) << error;
    platform::gl::GlFramebuffer target;
    ASSERT_TRUE(target.Create(W, H, &error)) << error;
    platform::gl::GlRenderer renderer;
    ASSERT_TRUE(renderer.Create(std::string(QUORLET_TEST_ASSETS) + "/fonts/QuorletSans-Subset.otf", 0, &error,
                                &warning))
        << error;
    ASSERT_TRUE(warning.empty()) << warning;

    engine::Runtime runtime(options, nullptr);
    runtime.GetInput().SetScreen(engine::Screen{W, H, 160.0f});
    runtime.Load(demo::BuildDemoScene);
    for (int frame = 0; frame < 90; ++frame)
        runtime.Frame(1.0 / 60.0);

    engine::Scene& scene = runtime.GetEngine().GetScene();
    platform::gl::DrawList list;
    platform::gl::SceneDrawList::Build(scene, &runtime.App().Labels(), W, H, list);
    target.Bind();
    renderer.Render(list, W, H);
    const std::vector<std::uint8_t> rgba = target.ReadPixels();
    // Screen points have y up from the bottom; the image's rows run from the top.
    auto at = [&](glm::vec3 screen)
    {
        const int x = std::clamp(static_cast<int>(screen.x), 0, W - 1);
        const int y = std::clamp(H - 1 - static_cast<int>(screen.y), 0, H - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4;
        return Pixel{rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    };

    const engine::Camera* camera = engine::Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    const engine::Color bg = camera->BackgroundColor;
    const Pixel corner = at({2.0f, 2.0f, 0.0f});
    EXPECT_NEAR(corner.r, bg.r, 0.01f);
    EXPECT_NEAR(corner.g, bg.g, 0.01f);
    EXPECT_NEAR(corner.b, bg.b, 0.01f);

    // Each box: the pixel at its projected centre is its own material colour under the scene's
    // light, for some angle between the face and the light (d = 0 in shadow, 1 facing it).
    const auto boxes = scene.FindObjectsOfType<engine::MeshRenderer>();
    ASSERT_GE(boxes.size(), 4u);
    for (const engine::MeshRenderer* box : boxes)
    {
        const glm::vec3 screen = camera->WorldToScreenPoint(box->GetTransform().Position());
        ASSERT_GT(screen.x, 0.0f);
        ASSERT_LT(screen.x, static_cast<float>(W));
        const engine::Color m = box->GetMaterial()->GetColor();
        const engine::Color e = box->GetMaterial()->GetColor(engine::Material::EmissionColor);
        const Pixel p = at(screen);
        float best = 1e9f;
        for (float d = 0.0f; d <= 1.0f; d += 0.01f)
        {
            const glm::vec3 light = list.light.ambient + list.light.color * d;
            const glm::vec3 shaded =
                glm::min(glm::vec3(m.r, m.g, m.b) * light + glm::vec3(e.r, e.g, e.b), glm::vec3(1.0f));
            best = std::min(best,
                            std::abs(p.r - shaded.r) + std::abs(p.g - shaded.g) + std::abs(p.b - shaded.b));
        }
        EXPECT_LT(best, 0.04f) << box->GetGameObject().Name()
                               << " does not show its own colour at its centre";
    }

    // The caption: bright strokes around its label's projected position, none of them at the
    // same height on the far side of the screen edge.
    const engine::TextLabel* caption = nullptr;
    for (const engine::TextLabel* label : scene.FindObjectsOfType<engine::TextLabel>())
        if (label->Text == "第 1 关") caption = label;
    ASSERT_NE(caption, nullptr);
    const glm::vec3 c = camera->WorldToScreenPoint(caption->GetTransform().Position());
    const float lineHeight = camera
                                 ->WorldToScreenPoint(caption->GetTransform().Position() +
                                                      glm::vec3(0.0f, caption->FontSize, 0.0f))
                                 .y -
                             c.y;
    ASSERT_GT(lineHeight, 10.0f);
    int strokes = 0, samples = 0;
    for (float dy = -0.5f; dy <= 0.5f; dy += 0.05f)
        for (float dx = -1.8f; dx <= 1.8f; dx += 0.05f)
        {
            const Pixel p = at({c.x + dx * lineHeight, c.y + dy * lineHeight, 0.0f});
            strokes += p.r > 0.8f && p.g > 0.8f && p.b > 0.8f;
            ++samples;
        }
    EXPECT_GT(strokes, samples / 20) << "too few caption pixels near the label";
    EXPECT_LT(strokes, samples / 2) << "the caption should be strokes, not a filled box";

    runtime.Shutdown();
}

} // namespace
