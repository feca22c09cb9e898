// Key and mouse state per frame, the render data components (materials, labels, animators)
// and the application services plugged into the engine's frame.

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

// Pushed events only queue up; BeginFrame applies them and sets the frame's time. The down and up
// flags describe what happened in that frame, while GetKey and GetMouseButton give the state left
// after the queue has been applied, so each check depends on the BeginFrame just before it.
TEST(InputState, KeysAndTheMouseButtonPerFrame)
{
    engine::Input input;
    input.PushKey(engine::KeyCode::Escape, true);
    input.PushKey(engine::KeyCode::Escape, false); // pressed and released between two frames
    input.PushKey(engine::KeyCode::Space, true);
    input.BeginFrame(0.1);
    // Both Escape events fall into one frame, so its down and up flags are both set although the
    // key ends up not held. A key sampled only by its final state would lose this short tap.
    EXPECT_TRUE(input.GetKeyDown(engine::BackKey));
    EXPECT_TRUE(input.GetKeyUp(engine::KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(engine::KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(engine::KeyCode::Space));
    EXPECT_TRUE(input.GetKeyDown(engine::KeyCode::Space));

    input.BeginFrame(0.2);
    EXPECT_FALSE(input.GetKeyDown(engine::KeyCode::Space)) << "down only in the frame it went down";
    EXPECT_TRUE(input.GetKey(engine::KeyCode::Space));

    // The mouse pointer presses button 0; a touch does not.
    input.PushPointer({7, engine::PointerPhase::Down, {5, 5}, 0.0});
    input.BeginFrame(0.3);
    EXPECT_FALSE(input.GetMouseButton(0));
    // The touch still counts as a pointer, even though it leaves mouse button 0 alone.
    EXPECT_EQ(input.PointerCount(), 1);
    input.PushPointer({engine::PointerEvent::MouseId, engine::PointerPhase::Down, {40, 50}, 0.0});
    input.BeginFrame(0.4);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.MousePosition(), glm::vec2(40, 50));
    // Only the mouse press is listed: the touch from the frame before is gone, so the list covers
    // a single frame. The ASSERT guards the index 0 reads that follow.
    ASSERT_EQ(input.PointerEvents().size(), 1u);
    // The event was pushed with time 0.0 but reads back close to 0.4, so the input stamps its own
    // time on it. The next check adds that the stamp may not lie after the frame that delivers it.
    EXPECT_NEAR(input.PointerEvents()[0].Time, 0.4, 0.1)
        << "pushed just before the frame: about the frame's time";
    EXPECT_LE(input.PointerEvents()[0].Time, 0.4);
    input.PushPointer({engine::PointerEvent::MouseId, engine::PointerPhase::Up, {42, 50}, 0.0});
    input.BeginFrame(0.5);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButton(1));
}

// Pushes one press, twice as many moves as the queue may hold, then a release, all before one
// BeginFrame. The press has to stay first and the release last, so room can only come from the
// moves.
TEST(InputState, AStalledFrameKeepsPressesAndDropsOnlyMoves)
{
    engine::Input input;
    input.PushPointer({1, engine::PointerPhase::Down, {0, 0}, 0.0});
    for (std::size_t i = 0; i < engine::Input::MaxQueuedEvents * 2; ++i)
        input.PushPointer({1, engine::PointerPhase::Move, {static_cast<float>(i), 0}, 0.0});
    input.PushPointer({1, engine::PointerPhase::Up, {1, 0}, 0.0});
    input.BeginFrame(1.0);
    const auto events = input.PointerEvents();
    EXPECT_LE(events.size(), engine::Input::MaxQueuedEvents);
    EXPECT_EQ(events.front().Phase, engine::PointerPhase::Down);
    EXPECT_EQ(events.back().Phase, engine::PointerPhase::Up);
    // The release is last, so the entry before it is the newest move kept. With a limit of 4, for
    // example, the moves would carry x from 0 to 7 and this entry would have to hold 7.
    EXPECT_EQ(events[events.size() - 2].Position.x,
              static_cast<float>(engine::Input::MaxQueuedEvents * 2 - 1))
        << "the latest position survives";
    // The press and the release were both applied in this frame, so no pointer remains down.
    EXPECT_EQ(input.PointerCount(), 0);
}

TEST(RenderData, MaterialsAreOwnUntilShared)
{
    engine::Engine engine;
    engine::GameObject& a = engine.GetScene().CreateGameObject("A");
    engine::GameObject& b = engine.GetScene().CreateGameObject("B");
    auto& ra = a.AddComponent<engine::MeshRenderer>(engine::MeshKind::BevelledBox);
    auto& rb = b.AddComponent<engine::MeshRenderer>();
    // Compares the materials' identity, not their colours: each renderer starts with an object of
    // its own, which is why the red set on one leaves the other white.
    EXPECT_NE(ra.GetMaterial(), rb.GetMaterial());

    ra.GetMaterial()->SetColor(engine::Color(1, 0, 0, 1));
    EXPECT_EQ(rb.GetMaterial()->GetColor(), engine::Color::White());
    EXPECT_FALSE(ra.GetMaterial()->HasProperty(engine::Material::EmissionColor));
    // An unset colour reads as Clear, the same as one set to Clear; HasProperty tells the two
    // apart.
    EXPECT_EQ(ra.GetMaterial()->GetColor(engine::Material::EmissionColor), engine::Color::Clear());
    ra.GetMaterial()->SetColor(engine::Material::EmissionColor, engine::Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_TRUE(ra.GetMaterial()->HasProperty("_EmissionColor"));
    // By id, as the renderer reads them: the same property, and a new name gets an id of its own.
    EXPECT_EQ(engine::Material::PropertyToId("_EmissionColor"), engine::Material::EmissionColorId);
    EXPECT_EQ(engine::Material::PropertyToId("_Color"), engine::Material::MainColorId);
    EXPECT_EQ(ra.GetMaterial()->GetColor(engine::Material::EmissionColorId),
              engine::Color(0.2f, 0.2f, 0.2f, 1));
    const engine::Material::PropertyId rim = engine::Material::PropertyToId("_RimColor");
    EXPECT_NE(rim, engine::Material::EmissionColorId);
    EXPECT_EQ(engine::Material::PropertyToId("_RimColor"), rim);
    ra.GetMaterial()->SetColor(rim, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(ra.GetMaterial()->GetColor("_RimColor"), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(ra.GetMaterial()->GetColor(), engine::Color(1, 0, 0, 1)) << "the main colour is untouched";

    // A shared state material: changing it changes every renderer that shows it.
    auto lit = engine::Material::Create(engine::ShaderKind::Lit, engine::Color(0, 1, 0, 1), "Lit");
    ra.SetMaterial(lit);
    rb.SetMaterial(lit);
    // The colour changes after both renderers received the material, so the new blue shows up in
    // rb only because it refers to the same object and not to a copy.
    lit->SetColor(engine::Color(0, 0, 1, 1));
    EXPECT_EQ(rb.GetMaterial()->GetColor(), engine::Color(0, 0, 1, 1));
    rb.SetMaterial(nullptr);
    EXPECT_EQ(rb.GetMaterial(), lit) << "null is ignored";

    // The alpha tween's view of a renderer: alpha changes, RGB stays.
    ra.SetMaterialAlpha(0.25f);
    EXPECT_EQ(lit->GetColor(), engine::Color(0, 0, 1, 0.25f));
    EXPECT_TRUE(lit->IsTransparent());
    EXPECT_EQ(ra.MaterialAlpha(), 0.25f);
}

// The tween is started on the root alone and has to reach the mesh there and the sprite and text
// on the child. Twelve frames of 1/60 s make 0.2 s, twice the tween's 0.1 s, so it has ended when
// the alphas are read.
TEST(RenderData, AlphaTweenFadesEveryKindOfDrawing)
{
    engine::Engine engine;
    engine::GameObject& root = engine.GetScene().CreateGameObject("Root");
    auto& mesh = root.AddComponent<engine::MeshRenderer>();
    engine::GameObject& child = engine.GetScene().CreateGameObject("Child", &root.GetTransform());
    auto& sprite =
        child.AddComponent<engine::SpriteRenderer>(engine::Vector2(2, 1), engine::Color(1, 1, 1, 0.8f));
    auto& text = child.AddComponent<engine::TextLabel>("第 1 关");
    engine.Tweens().Alpha(root, 0.0f, 0.1f);
    engine.Run(12, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(mesh.GetMaterial()->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(sprite.SpriteColor.a, 0.0f);
    EXPECT_FLOAT_EQ(text.TextColor.a, 0.0f);
    EXPECT_EQ(mesh.GetMaterial()->GetColor().r, 1.0f);
}

TEST(RenderData, LabelsKnowTheirCanvasAndSpritesTheirBounds)
{
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::GameObject& hud = scene.CreateGameObject("Hud");
    hud.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
    engine::GameObject& label = scene.CreateGameObject("MoveText", &hud.GetTransform());
    auto& screenText = label.AddComponent<engine::TextLabel>("3", 40.0f);
    // The label has no canvas of its own; it takes the screen-space mode from the one on its
    // parent.
    EXPECT_TRUE(screenText.IsScreenSpace());

    engine::GameObject& world = scene.CreateGameObject("Caption");
    auto& worldText = world.AddComponent<engine::TextLabel>("第 1 关");
    EXPECT_FALSE(worldText.IsScreenSpace());
    EXPECT_EQ(worldText.GetCanvas(), nullptr);

    engine::GameObject& hint = scene.CreateGameObject("CursorSwipe");
    hint.GetTransform().SetLocalScale({0.5f, 2.0f, 1.0f});
    auto& sprite = hint.AddComponent<engine::SpriteRenderer>(engine::Vector2(2, 1), engine::Color::White());
    // The size is multiplied by the object's scale per axis: 2 * 0.5 = 1 wide and 1 * 2 = 2 high.
    EXPECT_EQ(sprite.BoundsSize(), engine::Vector2(1, 2));
}

// The state's function writes its time straight into x, so the position shows how long the state
// has played. The tolerance allows for rounding when 0.1f is added up frame by frame.
TEST(RenderData, AnimatorPlaysNamedStatesOfTime)
{
    engine::Engine engine;
    engine::GameObject& robot = engine.GetScene().CreateGameObject("Robot");
    auto& animator = robot.AddComponent<engine::Animator>();
    animator.AddState("Walk",
                      [](engine::GameObject& o, float t) {
                          o.GetTransform().SetLocalPosition({t, 0.0f, 0.0f});
                      });
    engine.Run(5, 0.1f);
    EXPECT_EQ(robot.GetTransform().LocalPosition().x, 0.0f) << "no state played yet";

    animator.Play("Walk");
    engine.Run(5, 0.1f);
    EXPECT_NEAR(robot.GetTransform().LocalPosition().x, 0.5f, 1e-5f);
    animator.SetEnabled(false);
    engine.Run(5, 0.1f);
    EXPECT_NEAR(robot.GetTransform().LocalPosition().x, 0.5f, 1e-5f) << "a disabled animator holds";
    animator.SetEnabled(true);
    engine.Run(1, 0.1f);
    // Continues from 0.5 and adds one frame of 0.1. Had the time run on while the animator was
    // disabled, x would jump to about 1.1.
    EXPECT_NEAR(robot.GetTransform().LocalPosition().x, 0.6f, 1e-5f);

    animator.Play("Jump");
    EXPECT_EQ(animator.CurrentState(), "Walk") << "an unknown state changes nothing";
}

using TestSupport::TempFolder;

TEST(ApplicationServices, PreferencesSavedAtTheEndOfTheFrameAndQuitRecordedOnce)
{
    // Declared first and so destroyed last: the folder outlives the engine and the application
    // that use it.
    TempFolder dir;
    engine::Engine engine;
    engine::Application::Settings settings;
    settings.DataDir = dir.Path();
    engine::Application app(engine, std::move(settings));
    EXPECT_EQ(&engine::Application::Current(), &app);
    EXPECT_EQ(app.PersistentDataPath() + "/SavedLevels.yaml", (dir.Path() / "SavedLevels.yaml").string());
    EXPECT_EQ(app.DeviceUniqueIdentifier().size(), 32u);

    app.Prefs().SetInt("sfx.status", 1);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json"));
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json")) << "saved at the end of the frame";
    // A second Preferences object reads the file itself, so the value must have reached the disk
    // and not just app's memory.
    EXPECT_EQ(engine::Preferences(dir.Path() / "prefs.json").GetInt("sfx.status"), 1);

    app.Quit();
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
    int quits = 0;
    // Counts the recorded events of type "quit"; two calls to Quit must leave one entry.
    for (const auto& e : app.Events().Entries())
        quits += e["type"] == "quit";
    EXPECT_EQ(quits, 1);

    // Immediate-mode labels last one frame.
    app.Labels().Add(480, 48, 720, 26, "(60 fps)", {});
    EXPECT_EQ(app.Labels().Labels().size(), 1u);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(app.Labels().Labels().empty());
}

TEST(ApplicationServices, AnUnwritablePreferencesFileCostsOneErrorPerChange)
{
    TempFolder dir;
    // A folder where the file should be: every save fails.
    std::filesystem::create_directories(dir.Path() / "prefs.json");
    engine::Engine engine;
    engine::Application::Settings settings;
    settings.DataDir = dir.Path();
    // Created before the application, so errors logged while it starts would be counted too. The
    // first expected total of 1 therefore also shows that construction logs none.
    engine::LogCapture log;
    engine::Application app(engine, std::move(settings));
    app.Prefs().SetInt("music.status", 1);
    engine.Run(5, 1.0f / 60.0f);
    // Five frames ran but one error was logged: a failed save is not repeated each frame, only
    // after the next change.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    app.Prefs().SetInt("music.status", 0);
    engine.Run(5, 1.0f / 60.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_EQ(app.Prefs().GetInt("music.status"), 0) << "the value stays in memory";
    // Nothing has changed since the second failure, yet Flush makes another attempt, so the
    // unsaved value is still treated as pending.
    app.Flush();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u) << "the last flush tries once more";
}

} // namespace
