// What the renderer is handed from the scene: materials become lit, unlit or blended items
// with their emission, screen-space canvases and immediate labels land in pixels from the
// bottom-left corner, and inactive objects are left out.
#include "platform/gl/SceneDrawList.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawBounds.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLabels.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/GlfwWindow.h"
#include "support/NewRuntime.h"
#include "support/TempFolder.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using platform::gl::DrawList;
using platform::gl::HAlign;
using platform::gl::MeshShape;
using platform::gl::SceneDrawList;
using platform::gl::VAlign;

namespace
{

// The view size in pixels, given both to the runtime and to Build; the expected label positions
// below are worked out from it.
constexpr int W = 360;
constexpr int H = 640;

// Creation order matters: the test expects the sphere as mesh 0 and the line as mesh 1.
void BuildScene(engine::Engine& engine)
{
    engine::Scene& scene = engine.GetScene();
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(std::string(engine::Camera::MainCameraTag));
    cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<engine::Camera>().BackgroundColor = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);

    engine::GameObject& lit = scene.CreateGameObject("Lit");
    // The material is left as it comes, so this object shows the defaults: lit and opaque.
    lit.AddComponent<engine::MeshRenderer>(engine::MeshKind::Sphere);

    engine::GameObject& glow = scene.CreateGameObject("Glow");
    glow.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto& glowRenderer = glow.AddComponent<engine::MeshRenderer>(engine::MeshKind::Line);
    glowRenderer.GetMaterial()->SetShader(engine::ShaderKind::Unlit);
    glowRenderer.GetMaterial()->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 0.5f));
    // The main colour has no green and the emission has only green, so a mix-up of the two shows
    // in the emission check.
    glowRenderer.GetMaterial()->SetColor(engine::Material::EmissionColor,
                                         engine::Color(0.0f, 0.25f, 0.0f, 1.0f));

    engine::GameObject& hidden = scene.CreateGameObject("Hidden");
    hidden.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box);
    // The box keeps its renderer and stays in the scene; being inactive is the one thing that
    // keeps it out of the list.
    hidden.SetActive(false);

    engine::GameObject& hud = scene.CreateGameObject("HUD");
    hud.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
    engine::GameObject& moves = scene.CreateGameObject("Moves", &hud.GetTransform());
    // The canvas itself stays at the origin, so this local position is also the label's place in
    // pixels.
    moves.GetTransform().SetLocalPosition({100.0f, 50.0f, 0.0f});
    auto& label = moves.AddComponent<engine::TextLabel>("12", 30.0f);
    label.HAlign = engine::TextLabel::HorizontalAlign::Right;
    label.VAlign = engine::TextLabel::VerticalAlign::Bottom;
}

TEST(SceneDrawList, TurnsTheSceneIntoDrawItems)
{
    engine::RunOptions options;
    // Declared before the runtime and so destroyed after it: the data folder outlasts everything
    // that may use it.
    TestSupport::TempFolder dir("quorlet-scene-draw-");
    options.DataDir = dir.Path();
    options.Width = W;
    options.Height = H;
    const auto runtimeOwned = TestSupport::NewRuntime(options, nullptr);
    engine::Runtime& runtime = *runtimeOwned;
    runtime.Load(BuildScene);
    runtime.Frame(1.0 / 60.0);

    engine::ScreenLabels labels;
    engine::ScreenLabels::Style topLeft;
    topLeft.FontSize = 20.0f;
    labels.Add(10.0f, 20.0f, 200.0f, 30.0f, "fps", topLeft);
    // A copy with only the anchor changed, so any difference in alignment between the two labels
    // comes from the anchor.
    engine::ScreenLabels::Style centred = topLeft;
    centred.Alignment = engine::ScreenLabels::Style::Anchor::MiddleCenter;
    labels.Add(0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H), "paused", centred);

    DrawList list;
    // Texts from the scene come first in the list, then the immediate labels in the order they
    // were added; the indices below rely on this.
    SceneDrawList::Build(runtime.GetEngine().GetScene(), &labels, W, H, list);

    EXPECT_FLOAT_EQ(list.camera.clearColor.g, 0.2f);
    EXPECT_FLOAT_EQ(list.camera.position.z, -10.0f);
    // ASSERT and not EXPECT, because the lines that follow index the vector and would read past
    // its end if it were shorter.
    ASSERT_EQ(list.meshes.size(), 2u) << "the inactive box is left out";
    EXPECT_EQ(list.meshes[0].shape, MeshShape::Sphere);
    EXPECT_TRUE(list.meshes[0].lit);
    EXPECT_FALSE(list.meshes[0].transparent);
    EXPECT_EQ(list.meshes[1].shape, MeshShape::Line);
    EXPECT_FALSE(list.meshes[1].lit);
    EXPECT_TRUE(list.meshes[1].transparent) << "alpha below 1 blends";
    EXPECT_FLOAT_EQ(list.meshes[1].emission.g, 0.25f);
    // glm matrices are stored by column, so model[3] is the translation.
    EXPECT_EQ(glm::vec3(list.meshes[1].model[3]), glm::vec3(1.0f, 2.0f, 3.0f));

    ASSERT_EQ(list.texts.size(), 3u);
    const auto& hudText = list.texts[0];
    EXPECT_TRUE(hudText.screenSpace);
    // Canvas positions already count from the bottom-left corner, so y stays 50; only immediate
    // labels are flipped.
    EXPECT_EQ(glm::vec3(hudText.model[3]), glm::vec3(100.0f, 50.0f, 0.0f));
    EXPECT_FLOAT_EQ(hudText.size, 30.0f);
    EXPECT_EQ(hudText.hAlign, HAlign::Right);
    EXPECT_EQ(hudText.vAlign, VAlign::Bottom);

    // Immediate labels: rectangles from the top-left, y down.
    const auto& fps = list.texts[1];
    EXPECT_TRUE(fps.screenSpace);
    // A top-left anchor puts the text at the rectangle's corner (10, 20), and turning y upwards
    // gives 640 - 20 = 620. The rectangle's width and height play no part.
    EXPECT_EQ(glm::vec3(fps.model[3]), glm::vec3(10.0f, H - 20.0f, 0.0f));
    EXPECT_EQ(fps.hAlign, HAlign::Left);
    EXPECT_EQ(fps.vAlign, VAlign::Top);
    const auto& paused = list.texts[2];
    // The middle of the full-screen rectangle is (180, 320). Flipping y gives 640 - 320 = 320
    // again, so this checks the anchor and the fps label above checks the flip.
    EXPECT_EQ(glm::vec3(paused.model[3]), glm::vec3(W / 2.0f, H / 2.0f, 0.0f));
    EXPECT_EQ(paused.vAlign, VAlign::Middle);

    runtime.Shutdown();
}

// A board whose bounds lie off the camera's view is left out whole, children and all; one
// whose bounds are switched off is handed on for the renderer's own test. The nearest canvas
// decides where an item draws: a world-space canvas inside the screen-space one is in the world.
TEST(SceneDrawList, SkipsBoardsOffTheViewAndHandsTheNearestCanvasDown)
{
    engine::RunOptions options;
    TestSupport::TempFolder dir("quorlet-scene-bounds-");
    options.DataDir = dir.Path();
    options.Width = W;
    options.Height = H;
    const auto runtimeOwned = TestSupport::NewRuntime(options, nullptr);
    engine::Runtime& runtime = *runtimeOwned;
    runtime.Load(
        [](engine::Engine& engine)
        {
            engine::Scene& scene = engine.GetScene();
            engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
            cameraObject.SetTag(std::string(engine::Camera::MainCameraTag));
            cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
            cameraObject.AddComponent<engine::Camera>();
            // Each board differs in x and its item sits 0.5 to the side, so an item's world x
            // tells which board it came from: 500.5 can only be Far.
            const auto board = [&](const char* name, float x, bool bounded)
            {
                engine::GameObject& b = scene.CreateGameObject(name);
                b.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
                // Only the bounds component is switched off; the board object stays active, so its
                // item must still be handed on.
                b.AddComponent<engine::DrawBounds>(engine::Vector3(0.0f), engine::Vector3(1.0f))
                    .SetEnabled(bounded);
                engine::GameObject& item = scene.CreateGameObject("Item", &b.GetTransform());
                item.GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
                item.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box);
            };
            // The camera is ten units from the boards' plane, so x = 500 and x = 600 both lie far
            // outside the view. Far and FarUnbounded differ in whether their bounds count.
            board("Near", 0.0f, true);
            board("Far", 500.0f, true);
            board("FarUnbounded", 600.0f, false);

            engine::GameObject& hud = scene.CreateGameObject("HUD");
            hud.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
            // This offset tells the two canvas modes apart: it must be absent from the sprite's
            // pixel position and present in the caption's world position.
            hud.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
            engine::GameObject& flat = scene.CreateGameObject("Flat", &hud.GetTransform());
            flat.GetTransform().SetLocalPosition({20.0f, 30.0f, 0.0f});
            flat.AddComponent<engine::SpriteRenderer>(engine::Vector2{4.0f, 4.0f}, engine::Color::White());
            engine::GameObject& inWorld = scene.CreateGameObject("InWorld", &hud.GetTransform());
            // The caption has no canvas of its own. Going up from it, this world-space canvas is
            // met before the HUD's.
            inWorld.AddComponent<engine::Canvas>(engine::Canvas::Mode::WorldSpace);
            engine::GameObject& caption = scene.CreateGameObject("Caption", &inWorld.GetTransform());
            caption.AddComponent<engine::TextLabel>("1", 1.0f);
        });
    runtime.Frame(1.0 / 60.0);

    DrawList list;
    // With no immediate labels passed, the caption is the only text that can appear.
    SceneDrawList::Build(runtime.GetEngine().GetScene(), nullptr, W, H, list);
    // Near gives 0 + 0.5 and FarUnbounded 600 + 0.5; Far's item is dropped along with its board.
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(glm::vec3(list.meshes[0].model[3]), glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(glm::vec3(list.meshes[1].model[3]), glm::vec3(600.5f, 0.0f, 0.0f));
    ASSERT_EQ(list.sprites.size(), 1u);
    EXPECT_TRUE(list.sprites[0].screenSpace);
    // Taken relative to the canvas, so (20, 30). Adding the HUD's own offset would give (30, 30).
    EXPECT_EQ(glm::vec3(list.sprites[0].model[3]), glm::vec3(20.0f, 30.0f, 0.0f)) << "in the canvas's pixels";
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_FALSE(list.texts[0].screenSpace);
    // InWorld and Caption both sit at local zero, so the 10 comes from the HUD: a nested canvas
    // changes the drawing space, not the parent chain.
    EXPECT_EQ(glm::vec3(list.texts[0].model[3]), glm::vec3(10.0f, 0.0f, 0.0f));

    // The far board comes into view: the camera moves to it.
    engine::Camera* camera = engine::Camera::Main(runtime.GetEngine().GetScene());
    ASSERT_NE(camera, nullptr);
    camera->GetTransform().SetLocalPosition({500.0f, 0.0f, -10.0f});
    // No frame runs after the move, so Build must use the camera's present position. The list is
    // reused as well: the count of 2 holds only if Build clears the earlier items and does not
    // append.
    SceneDrawList::Build(runtime.GetEngine().GetScene(), nullptr, W, H, list);
    ASSERT_EQ(list.meshes.size(), 2u) << "the near board is now the one off the view";
    EXPECT_EQ(glm::vec3(list.meshes[0].model[3]), glm::vec3(500.5f, 0.0f, 0.0f));
    // Still present 100 units to the side of the camera, as its switched-off bounds never rule it
    // out.
    EXPECT_EQ(glm::vec3(list.meshes[1].model[3]), glm::vec3(600.5f, 0.0f, 0.0f));

    runtime.Shutdown();
}

TEST(GlfwWindow, MapsTheKeysTheGameReads)
{
    // GLFW numbers its letters and digits in unbroken runs, so checking both ends of each run
    // catches a wrong offset. Keypad Enter shares the main key's code, and keys without a
    // counterpart give None, including GLFW_KEY_UNKNOWN, which is -1 and must not be used as an
    // index.
    const struct
    {
        int glfw;
        engine::KeyCode key;
    } cases[] = {
        {GLFW_KEY_ESCAPE, engine::BackKey},
        {GLFW_KEY_A, engine::KeyCode::A},
        {GLFW_KEY_Z, engine::KeyCode::Z},
        {GLFW_KEY_0, engine::KeyCode::Alpha0},
        {GLFW_KEY_9, engine::KeyCode::Alpha9},
        {GLFW_KEY_F12, engine::KeyCode::F12},
        {GLFW_KEY_KP_ENTER, engine::KeyCode::Enter},
        {GLFW_KEY_LEFT, engine::KeyCode::Left},
        {GLFW_KEY_CAPS_LOCK, engine::KeyCode::None},
        {GLFW_KEY_UNKNOWN, engine::KeyCode::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::desktop::GlfwWindow::MapKey(c.glfw), c.key) << c.glfw;
}

} // namespace
