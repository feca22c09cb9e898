// The game's heads-up pieces as a player meets them, on the headless runner driven by input
// scripts: every button keeps a look through play, a restart, a hint, a win, a trip to the list
// and the settings panel; a button out of sight takes no tap; stored sound switches hold from the
// first board on; and the checkmark on a won level's final node reads as a tick on the screen.

#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/ButtonLooks.h"
#include "support/GameSceneRun.h"
#include "support/TempFolder.h"
#include "view/audio/GameAudio.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleSpawner.h"
#include "view/play/PuzzleState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;
using platform::headless::HeadlessRunner;
using platform::headless::InputScript;
using TestSupport::TempFolder;

// Runs a test's own code every frame, after the game's components.
class EveryFrame : public engine::Component
{
public:
    explicit EveryFrame(std::function<void()> step) : _step(std::move(step)) {}

protected:
    void Update() override
    {
        if (_step) _step();
    }

private:
    std::function<void()> _step;
};

// One headless run of the game scene on the data folder `data`, opened on `level` (or where the
// saved progress says when negative); `inspect` runs every frame while the script plays.
class HudRun
{
public:
    HudRun(const fs::path& data, const std::string& script, int level = -1,
           std::function<void(engine::Scene&)> inspect = {})
    {
        engine::RunOptions options;
        options.RunMode = engine::RunOptions::Mode::Headless;
        options.DataDir = data;
        options.AssetsDir = QUORLET_TEST_ASSETS_DIR;
        _runner = std::make_unique<HeadlessRunner>(options);
        const auto parsed = InputScript::Parse(script);
        EXPECT_TRUE(parsed) << parsed.Error();
        app::game::GameSceneOptions scene;
        if (level >= 0) scene.Level = level;
        EXPECT_TRUE(_runner->Start([scene](engine::Engine& e) { app::game::BuildGameScene(e, scene); },
                                   parsed ? *parsed : InputScript{}))
            << _runner->Error();
        if (inspect)
            Scene().CreateGameObject("Test").AddComponent<EveryFrame>([this, inspect] { inspect(Scene()); });
        _runner->Run();
        _runner->Finish();
    }

    engine::Scene& Scene() { return _runner->GetRuntime().GetEngine().GetScene(); }
    engine::Application& App() { return _runner->GetRuntime().App(); }
    std::vector<json> Events(const std::string& type)
    {
        std::vector<json> out;
        for (const json& e : App().Events().Entries())
            if (e["type"] == type) out.push_back(e);
        return out;
    }

private:
    std::unique_ptr<HeadlessRunner> _runner;
};

// The first level's tutorial, won: its pull, then its push.
const std::string WinLevelZero = "wait-idle\n"
                                 "swipe-node 2 0 Right\n"
                                 "wait-idle\n"
                                 "swipe-node 2 0 Right\n"
                                 "wait-idle\n";

TEST(HudScene, EveryButtonAtRestShowsALookThroughPlayRestartHintWinListAndSettings)
{
    TempFolder dir;
    // Each fault once, with the moment it was first seen at rest.
    std::vector<std::string> faults;
    int checks = 0;
    const auto inspect = [&](engine::Scene& scene)
    {
        if (!engine::ScriptProbe::IsIdle()) return;
        ++checks;
        for (const std::string& fault : TestSupport::ButtonLookFaults(scene))
            if (std::none_of(faults.begin(), faults.end(),
                             [&](const std::string& f) { return f.find(fault) != std::string::npos; }))
                faults.push_back("at " + std::to_string(scene.GetEngine().GetTime().Elapsed()) +
                                 " s: " + fault);
    };
    HudRun run(dir.Path() / "data",
               "wait-idle\n"
               "swipe-node 2 0 Right\n" // ordinary play: the tutorial's pull
               "wait-idle\n"
               "tap-object RestartLevel\n"
               "wait-idle\n"
               "tap-object Hint\n"
               "wait-idle\n"
               "wait 1\n" +
                   WinLevelZero + // and on to level 1
                   "tap-object LevelSelect\n"
                   "wait-idle\n"
                   "tap-object Settings\n"
                   "wait-idle\n"
                   "wait 0.5\n" // the button's own press animation, which wait-idle leaves alone
                   "tap-object Settings\n"
                   "wait-idle\n"
                   "tap-object LevelSelect\n"
                   "wait-idle\n",
               -1, inspect);
    EXPECT_TRUE(run.Events("error").empty()) << run.Events("error").front();
    // Every step happened: a restart, a hint, the win, the list and back, the panel.
    EXPECT_EQ(run.Events("restart").size(), 1u);
    EXPECT_EQ(run.Events("hint").size(), 1u);
    EXPECT_EQ(run.Events("win").size(), 1u);
    std::vector<std::string> levels;
    for (const json& e : run.Events("level"))
        levels.push_back(std::to_string(e["level"].get<int>()) + ":" + e["mode"].get<std::string>());
    EXPECT_EQ(levels, (std::vector<std::string>{"0:play", "1:play", "1:list", "1:play"}));
    EXPECT_GT(checks, 10);
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
    EXPECT_TRUE(TestSupport::EveryButtonShowsALook(run.Scene()));
}

// The level-select button pressed again while the holder still turns into play (its turn takes
// 0.2 s of delay and 0.6 s of turning): at every rest afterwards the holder shows the face of the
// mode the list is in, and the button on that face is the one that takes presses.
TEST(HudScene, ALevelSelectPressDuringTheHoldersTurnLeavesItShowingTheModesFace)
{
    TempFolder dir;
    std::vector<std::string> faults;
    const auto inspect = [&](engine::Scene& scene)
    {
        if (!engine::ScriptProbe::IsIdle()) return;
        for (const std::string& fault : TestSupport::ButtonLookFaults(scene))
            if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(fault);
    };
    HudRun run(dir.Path() / "data",
               "wait-idle\n"
               "tap-object LevelSelect\n" // to the list
               "wait-idle\n"
               "wait 0.6\n"
               "tap-object LevelSelect\n" // back into play: the holder turns to the restart face
               "wait 0.57\n"
               "tap-object LevelSelect\n" // while it still turns
               "wait-idle\n"
               "wait 0.6\n"
               "tap-object RestartLevel\n"
               "wait-idle\n",
               -1, inspect);
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
    // The game is in play after the press that came during the turn, so the restart face shows
    // and the restart button takes the last tap; no tap landed on a covered button.
    std::vector<std::string> modes;
    for (const json& e : run.Events("level"))
        modes.push_back(e["mode"].get<std::string>());
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), "play");
    EXPECT_EQ(run.Events("restart").size(), 1u);
    EXPECT_TRUE(run.Events("error").empty()) << run.Events("error").front();
    EXPECT_TRUE(TestSupport::EveryButtonShowsALook(run.Scene()));
}

// The settings panel put away off the screen, and the hint slid up past the top in the list:
// a tap at their places (where a script can still aim) reaches no button.
TEST(HudScene, ButtonsOutOfSightTakeNoTap)
{
    TempFolder dir;
    HudRun run(dir.Path() / "data", "wait-idle\n"
                                    "tap-object MusicToggle\n"
                                    "wait 1\n"
                                    "tap-object SfxToggle\n"
                                    "wait 1\n"
                                    "tap-object LevelSelect\n"
                                    "wait-idle\n"
                                    "tap-object Hint\n"
                                    "wait 2\n");
    auto* audio = View::Control::GameAudio::Find(run.Scene());
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->MusicEnabled());
    EXPECT_TRUE(audio->SfxEnabled());
    EXPECT_EQ(run.App().Prefs().GetInt("music.status"), 0);
    EXPECT_EQ(run.App().Prefs().GetInt("sfx.status"), 0);
    EXPECT_TRUE(run.Events("hint").empty());
}

// Sounds and music switched off in an earlier run stay off from the first frame: the first
// board's wave-in plays nothing.
TEST(HudScene, StoredSwitchesOffSilenceTheFirstBoard)
{
    TempFolder dir;
    fs::create_directories(dir.Path() / "data");
    std::ofstream(dir.Path() / "data" / "prefs.json") << R"({"music.status": 1, "sfx.status": 1})";
    HudRun run(dir.Path() / "data", "wait-idle\nswipe-node 2 0 Right\nwait-idle\n");
    EXPECT_EQ(run.Events("move").size(), 1u);
    std::vector<std::string> heard;
    for (const json& e : run.Events("sound"))
        if (e["clip"] != "Ambient02" || e["volume"].get<double>() > 0.0) heard.push_back(e.dump());
    EXPECT_TRUE(heard.empty()) << heard.front();
    auto* audio = View::Control::GameAudio::Find(run.Scene());
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->SfxEnabled());
    ASSERT_NE(audio->MusicSource(), nullptr) << "the music still starts, muted";
    EXPECT_EQ(audio->MusicSource()->Volume(), 0.0f);
}

// One stroke of the mark on the screen: its two ends, the lower first.
struct Stroke
{
    engine::Vector2 Low, High;
    float Length() const { return glm::distance(Low, High); }
};

Stroke OnScreen(const engine::Camera& camera, const engine::GameObject& bar)
{
    // A box bar: its longest side (in its own scale) is the stroke.
    const engine::Vector3 scale = bar.GetTransform().LocalScale();
    const engine::Vector3 axis =
        scale.x >= scale.y ? engine::Vector3(0.5f, 0.0f, 0.0f) : engine::Vector3(0.0f, 0.5f, 0.0f);
    const engine::Vector3 a = camera.WorldToScreenPoint(bar.GetTransform().TransformPoint(axis));
    const engine::Vector3 b = camera.WorldToScreenPoint(bar.GetTransform().TransformPoint(-axis));
    Stroke s{{a.x, a.y}, {b.x, b.y}};
    if (s.Low.y > s.High.y) std::swap(s.Low, s.High);
    return s;
}

TEST(HudScene, TheCheckmarkOnAWonFinalNodeReadsAsATick)
{
    TempFolder dir;
    {
        HudRun won(dir.Path() / "data", WinLevelZero);
        ASSERT_EQ(won.Events("win").size(), 1u);
    }
    HudRun run(dir.Path() / "data", "wait-idle\n", 0);
    engine::GameObject* mark = run.Scene().Find("Checkmark");
    ASSERT_NE(mark, nullptr) << "the won level's final node carries its mark";
    ASSERT_TRUE(mark->ActiveInHierarchy());
    const engine::Camera* camera = engine::Camera::Main(run.Scene());
    ASSERT_NE(camera, nullptr);
    std::vector<Stroke> strokes;
    for (const engine::MeshRenderer* bar : mark->GetComponentsInChildren<engine::MeshRenderer>())
        strokes.push_back(OnScreen(*camera, bar->GetGameObject()));
    ASSERT_EQ(strokes.size(), 2u);
    std::sort(strokes.begin(), strokes.end(),
              [](const Stroke& a, const Stroke& b) { return a.Length() < b.Length(); });
    const Stroke& shortStroke = strokes[0];
    const Stroke& longStroke = strokes[1];
    const auto describe = [&]
    {
        std::string text;
        for (const Stroke& s : strokes)
            text += "(" + std::to_string(s.Low.x) + "," + std::to_string(s.Low.y) + ")-(" +
                    std::to_string(s.High.x) + "," + std::to_string(s.High.y) + ") ";
        return text;
    };
    // A tick: both strokes rise from one low corner, the short one to the left, the long one to
    // the right, and neither lies flat or stands upright.
    EXPECT_LT(glm::distance(shortStroke.Low, longStroke.Low), 0.5f * shortStroke.Length()) << describe();
    for (const Stroke* s : {&shortStroke, &longStroke})
    {
        const float rise = s->High.y - s->Low.y;
        EXPECT_GT(rise, 0.4f * s->Length()) << describe();
        EXPECT_LT(rise, 0.95f * s->Length()) << describe();
    }
    EXPECT_LT(shortStroke.High.x, shortStroke.Low.x) << describe();
    EXPECT_GT(longStroke.High.x, longStroke.Low.x) << describe();
    EXPECT_GT(longStroke.Length(), 1.5f * shortStroke.Length()) << describe();
}

// The list's "点击进入" hint lies over no board, upright, on its side and on a desktop window:
// with the first level at the centre (the next board below it) and with the second (boards
// above and below). Its pill's rectangle on the screen is checked against each board's
// rectangle (its nodes' places, a node's width around them).
TEST(HudScene, TheListHintLiesOverNoBoardAtEverySize)
{
    struct Size
    {
        int Width, Height;
        float Dpi;
    };
    const Size sizes[] = {{1170, 2532, 480.0f}, {2532, 1170, 480.0f}, {1280, 800, 96.0f}};
    const std::string open = "wait-idle\ntap-object LevelSelect\nwait-idle\n";
    const std::string winFirst =
        "wait-idle\nswipe-node 2 0 Right\nwait-idle\nswipe-node 2 0 Right\nwait-idle\n";
    for (const Size& size : sizes)
        for (const std::string& script : {open, winFirst + open})
        {
            SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height) +
                         (script == open ? ", level 1 centred" : ", level 2 centred"));
            TempFolder data("quorlet-hud");
            TestSupport::GameSceneRun run(data.Path());
            std::vector<std::string> overlaps;
            bool hintSeen = false;
            run.Run(
                script, {.Level = 0},
                [&](engine::RunOptions& o)
                {
                    o.Width = size.Width;
                    o.Height = size.Height;
                    o.Dpi = size.Dpi;
                },
                [&](platform::headless::HeadlessRunner& runner)
                {
                    const engine::Scene& scene = runner.GetRuntime().GetEngine().GetScene();
                    const engine::Camera* camera = engine::Camera::Main(scene);
                    engine::GameObject* hints = scene.FindWithTag("ListHints");
                    engine::Transform* pill =
                        hints != nullptr ? hints->GetTransform().Find("TapToOpenAnchor/Pill") : nullptr;
                    if (camera == nullptr || pill == nullptr || !pill->GetGameObject().ActiveInHierarchy())
                        return;
                    hintSeen = true;
                    struct Rect
                    {
                        float X0 = 1e9f, Y0 = 1e9f, X1 = -1e9f, Y1 = -1e9f;
                        void Add(engine::Vector3 p, float r)
                        {
                            X0 = std::min(X0, p.x - r);
                            Y0 = std::min(Y0, p.y - r);
                            X1 = std::max(X1, p.x + r);
                            Y1 = std::max(Y1, p.y + r);
                        }
                        bool Meets(const Rect& o) const
                        {
                            return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1;
                        }
                    };
                    Rect hint;
                    for (const float x : {-0.5f, 0.5f})
                        for (const float y : {-0.5f, 0.5f})
                            hint.Add(camera->WorldToScreenPoint(pill->TransformPoint({x, y, 0.0f})), 0.0f);
                    for (const auto* state : scene.FindObjectsOfType<View::Game::PuzzleState>())
                    {
                        if (state->Spawner() == nullptr) continue;
                        Rect board;
                        for (const auto& [pos, view] : state->Spawner()->NodeMap())
                        {
                            const engine::Transform& t = view->GetTransform();
                            const engine::Vector3 centre = camera->WorldToScreenPoint(t.Position());
                            const engine::Vector3 edge =
                                camera->WorldToScreenPoint(t.TransformPoint({0.5f, 0.0f, 0.0f}));
                            board.Add(centre, std::abs(edge.x - centre.x));
                        }
                        if (board.X0 < board.X1 && hint.Meets(board))
                            overlaps.push_back("level " + std::to_string(state->CurrentLevel));
                    }
                });
            EXPECT_TRUE(run.Events("error").empty());
            EXPECT_TRUE(hintSeen);
            EXPECT_TRUE(overlaps.empty()) << overlaps.front();
        }
}

} // namespace
