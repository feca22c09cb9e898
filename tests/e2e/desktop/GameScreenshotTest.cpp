// The game scene rendered offscreen (EGL, no X server) as the screenshot option renders it, once
// the first board has waved in: the picture is not blank, the background shows at the corners,
// and every node of the board in play is drawn in its own lit colour where the camera puts it.
#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"
#include "support/NewRuntime.h"
#include "view/board/NodeView.h"
#include "view/list/ScrollView.h"
#include "view/play/PuzzleState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace
{

constexpr int W = 360;
constexpr int H = 640;

struct Pixel
{
    float r, g, b;
};

float Difference(Pixel p, engine::Color c)
{
    return std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b);
}

TEST(GameScreenshot, TheBoardInPlayIsDrawnOverTheBackground)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("quorlet-game-shot-" + std::to_string(::getpid()));
    engine::RunOptions options;
    options.DataDir = dir;
    options.AssetsDir = QUORLET_TEST_ASSETS;
    options.Width = W;
    options.Height = H;

    platform::desktop::EglOffscreen context;
    const Base::Failure noContext = context.Create();
    ASSERT_FALSE(noContext) << *noContext;
    platform::gl::GlFramebuffer target;
    const Base::Failure noTarget = target.Create(W, H);
    ASSERT_FALSE(noTarget) << *noTarget;
    platform::gl::GlRenderer renderer;
    const Base::Failure noRenderer =
        renderer.Create(std::string(QUORLET_TEST_ASSETS) + "/fonts/QuorletSans-Subset.otf", 0);
    ASSERT_FALSE(noRenderer) << *noRenderer;
    ASSERT_TRUE(renderer.FontProblem().empty()) << renderer.FontProblem();

    {
        const auto runtimeOwned = TestSupport::NewRuntime(options, nullptr);
        engine::Runtime& runtime = *runtimeOwned;
        runtime.GetInput().SetScreen(engine::Screen{W, H, 160.0f});
        // The largest shipped board, so that the framing has something to fit.
        runtime.Load([](engine::Engine& e) { app::game::BuildGameScene(e, {.Level = 14}); });
        // Until the board has waved in and the camera has settled (at most 20 s of game time).
        for (int frame = 0; frame < 1200; ++frame)
        {
            runtime.Frame(1.0 / 60.0);
            if (frame > 10 && engine::ScriptProbe::IsIdle()) break;
        }
        ASSERT_TRUE(engine::ScriptProbe::IsIdle()) << engine::ScriptProbe::BusyReason();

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
        EXPECT_LT(Difference(at({2.0f, 2.0f, 0.0f}), bg), 0.03f)
            << "the bottom-left corner shows the background";

        // Not blank: many colours, and a good share of the picture unlike the background.
        std::set<int> colours;
        int unlike = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        {
            colours.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4));
            const Pixel p{rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
            unlike += Difference(p, bg) > 0.1f;
        }
        EXPECT_GE(colours.size(), 50u);
        EXPECT_GT(unlike, W * H / 20);

        // The board in play: every node whose centre the camera puts on the screen covers the
        // pixel there. (The camera's fit leaves the tilt out, so on a narrow screen the corner
        // node of a tall board can reach the edge; all but that one are inside.)
        const View::Control::ScrollView* levels = View::Control::ScrollView::Find(scene);
        ASSERT_NE(levels, nullptr);
        const View::Game::PuzzleState* state = levels->LiveState(14);
        ASSERT_NE(state, nullptr);
        ASSERT_NE(state->NodeMap(), nullptr);
        int nodes = 0;
        int inside = 0;
        int coloured = 0;
        for (const auto& [pos, view] : *state->NodeMap())
        {
            ++nodes;
            const glm::vec3 screen = camera->WorldToScreenPoint(view->Body()->Position());
            if (screen.x < 0.0f || screen.x >= static_cast<float>(W) || screen.y < 0.0f ||
                screen.y >= static_cast<float>(H))
                continue;
            ++inside;
            const Pixel p = at(screen);
            EXPECT_GT(Difference(p, bg), 0.15f)
                << "node (" << pos.x << ", " << pos.y << ") is not drawn at its place";
            // The pixel is the body's own colour under the scene's light, for some angle between
            // the face and the light (d = 0 in shadow, 1 facing it).
            const auto* body = view->Body()->GetGameObject().GetComponent<engine::MeshRenderer>();
            if (body == nullptr || body->GetMaterial() == nullptr) continue;
            const engine::Color m = body->GetMaterial()->GetColor();
            const engine::Color e = body->GetMaterial()->GetColor(engine::Material::EmissionColor);
            float best = 1e9f;
            for (float d = 0.0f; d <= 1.0f; d += 0.01f)
            {
                const glm::vec3 light = list.light.ambient + list.light.color * d;
                const glm::vec3 shaded =
                    glm::min(glm::vec3(m.r, m.g, m.b) * light + glm::vec3(e.r, e.g, e.b), glm::vec3(1.0f));
                best = std::min(best, std::abs(p.r - shaded.r) + std::abs(p.g - shaded.g) +
                                          std::abs(p.b - shaded.b));
            }
            EXPECT_LT(best, 0.06f) << "node (" << pos.x << ", " << pos.y << ") does not show its own colour";
            ++coloured;
        }
        EXPECT_GE(nodes, 4);
        EXPECT_GE(inside, nodes - 1);
        EXPECT_GE(coloured, inside / 2) << "most node bodies have a material to check";
        runtime.Shutdown();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
