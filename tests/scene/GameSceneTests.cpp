// The whole game on the headless platform, played as a player plays it: through scripted
// pointer input (node swipes, button taps, list drags) and the back key, checked through the
// event log, the saved level pack, the stored preferences and the state of the level list.

#include "core/format/LevelParser.h"
#include "core/store/Levels.h"
#include "engine/Engine.h"
#include "engine/input/PlayProbe.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/TempFolder.h"
#include "view/audio/GameAudio.h"
#include "view/board/PuzzleSpawner.h"
#include "view/list/ScrollView.h"
#include "view/play/PuzzleState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;
using platform::headless::HeadlessRunner;
using platform::headless::InputScript;
using TestSupport::TempFolder;
using View::Control::ScrollView;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped pack as the player's saved copy, with the current level and the highest unlocked
// level set.
void SeedProgress(const fs::path& data, int current, int lockMax)
{
    std::string pack = ReadFile(fs::path(QUORLET_TEST_ASSETS_DIR) / "Levels" / "BeginnerLevels.yaml");
    const std::string from = "currentLevel: 0";
    const auto at = pack.find(from);
    ASSERT_NE(at, std::string::npos);
    pack.replace(at, from.size(),
                 "currentLevel: " + std::to_string(current) + "\nlockMaxLevel: " + std::to_string(lockMax));
    fs::create_directories(data);
    std::ofstream(data / "SavedLevels.yaml") << pack;
}

// One run of the game scene in a data folder that may outlive it (for a second run).
class GameRun
{
public:
    explicit GameRun(const fs::path& data) : _data(data) {}

    bool Run(const std::string& script, app::game::GameSceneOptions scene = {})
    {
        engine::RunOptions options;
        options.RunMode = engine::RunOptions::Mode::Headless;
        options.DataDir = _data;
        options.AssetsDir = Assets.empty() ? fs::path(QUORLET_TEST_ASSETS_DIR) : Assets;
        if (Frames) options.Frames = Frames;
        const auto parsed = InputScript::Parse(script);
        EXPECT_TRUE(parsed) << parsed.Error();
        if (!parsed) return false;
        _runner = std::make_unique<HeadlessRunner>(options);
        const bool started =
            _runner->Start([scene](engine::Engine& e) { app::game::BuildGameScene(e, scene); }, *parsed);
        EXPECT_TRUE(started) << _runner->Error();
        if (!started) return false;
        FramesRun = _runner->Run();
        // A desktop window stops the runtime without the headless runner's last settling.
        if (AsDesktopStops)
            _runner->GetRuntime().Shutdown();
        else
            _runner->Finish();
        return true;
    }

    // Ends the run and destroys the game with its scene, as quitting does.
    void Close() { _runner.reset(); }

    engine::Application& App() { return _runner->GetRuntime().App(); }
    engine::Scene& Scene() { return _runner->GetRuntime().GetEngine().GetScene(); }
    ScrollView& List()
    {
        ScrollView* list = ScrollView::Find(Scene());
        EXPECT_NE(list, nullptr);
        return *list;
    }

    std::vector<json> Events(const std::string& type) const
    {
        std::vector<json> out;
        for (const json& e : _runner->GetRuntime().App().Events().Entries())
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    // The entries of the log, each as "type" or "type:detail" for the kinds a test follows.
    std::vector<std::string> Story(const std::function<bool(const json&)>& keep) const
    {
        std::vector<std::string> out;
        for (const json& e : _runner->GetRuntime().App().Events().Entries())
            if (keep(e)) out.push_back(Describe(e));
        return out;
    }
    static std::string Describe(const json& e)
    {
        const std::string type = e["type"];
        if (type == "sound") return "sound:" + e["clip"].get<std::string>();
        if (type == "analytics") return "analytics:" + e["event"].get<std::string>();
        if (type == "level")
            return "level:" + std::to_string(e["level"].get<int>()) + ":" + e["mode"].get<std::string>();
        if (type == "move") return "move:" + e["kind"].get<std::string>();
        if (type == "tip") return "tip:" + e["text"].get<std::string>();
        return type;
    }
    std::vector<json> Errors() const { return Events("error"); }

    std::int64_t FramesRun = 0;
    std::optional<std::int64_t> Frames;
    fs::path Assets;
    bool AsDesktopStops = false;

private:
    fs::path _data;
    std::unique_ptr<HeadlessRunner> _runner;
};

// The centres of the list's bands, as the game lays the shipped pack out (a run of one frame).
std::vector<float> BandCentres()
{
    TempFolder dir;
    GameRun probe(dir.Path() / "data");
    std::vector<float> centres;
    // The list is laid out over the first frames, before the game first comes to rest.
    if (!probe.Run("wait-idle\n")) return centres;
    for (const auto& band : probe.List().LevelBounds().Levels)
        centres.push_back(band.Centre());
    return centres;
}

// A slow drag-list command from the centre of one level to another's: every step stays below
// the fling's five pixels, so the list stops where the drag ends.
std::string DragBetween(const std::vector<float>& centres, int from, int to)
{
    const double dy =
        (centres.at(static_cast<std::size_t>(to)) - centres.at(static_cast<std::size_t>(from))) * 100.0;
    const double seconds = std::max(0.3, std::abs(dy) / 240.0);
    return "drag-list " + std::to_string(dy) + " " + std::to_string(seconds) + "\n";
}

bool IsPlayerVisible(const json& e)
{
    const std::string type = e["type"];
    return type == "sound" || type == "analytics" || type == "level" || type == "move" || type == "tip" ||
           type == "win";
}

bool NotWaveSound(const json& e)
{
    if (!IsPlayerVisible(e)) return false;
    if (e["type"] != "sound") return true;
    const std::string clip = e["clip"];
    return clip != "NodeEnter" && clip != "NodeLeave" && clip != "GameStart" && clip != "GameEnd" &&
           clip != "Ambient02";
}

template <class T> std::vector<std::string> Suffix(const std::vector<T>& all, const std::string& from)
{
    const auto at = std::find(all.begin(), all.end(), from);
    return at == all.end() ? std::vector<std::string>{} : std::vector<std::string>(at, all.end());
}

TEST(GameScene, OpensOnTheSavedCurrentLevelWithEveryLevelInTheList)
{
    TempFolder dir;
    SeedProgress(dir.Path() / "data", 2, 2);
    GameRun run(dir.Path() / "data");
    ASSERT_TRUE(run.Run("wait-idle\n"));
    EXPECT_TRUE(run.Errors().empty()) << run.Errors().front();

    const auto levels = run.Events("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front()["level"], 2);
    EXPECT_EQ(levels.front()["mode"], "play");

    ScrollView& list = run.List();
    EXPECT_FALSE(list.ScrollEnabled());
    EXPECT_EQ(list.SelectedLevel(), 2);
    const auto& bands = list.LevelBounds().Levels;
    ASSERT_EQ(static_cast<int>(bands.size()), Core::Game::Levels::LevelCount());
    EXPECT_NEAR(list.ListHeight(), bands[2].Centre(), 1e-4);
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        ASSERT_NE(list.LevelObject(static_cast<int>(i)), nullptr);
        // The controller renames the object of the board it builds; the others keep the list's names.
        if (i != 2)
        {
            EXPECT_EQ(list.LevelObject(static_cast<int>(i))->Name(),
                      "PuzzleGame (" + std::to_string(i + 1) + ")");
        }
        if (i > 0)
        {
            EXPECT_FLOAT_EQ(bands[i].Start, bands[i - 1].End);
        }
    }
    // Only the level in play has a board; the others wait until they come near.
    for (int i = 0; i < static_cast<int>(bands.size()); ++i)
        EXPECT_EQ(list.LevelState(i)->GetSaveState().Started, i == 2) << "level " << i;
    EXPECT_TRUE(list.LevelState(2)->BoardEnabled());
}

TEST(GameScene, LevelOptionOpensThatLevel)
{
    TempFolder dir;
    GameRun run(dir.Path() / "data");
    run.Frames = 30;
    ASSERT_TRUE(run.Run("", {.Level = 5}));
    EXPECT_EQ(run.List().SelectedLevel(), 5);
    EXPECT_EQ(run.Events("level").front()["level"], 5);
}

TEST(GameScene, ListRoundTripDragsSnapsAndEntersAnUnlockedLevel)
{
    const std::vector<float> centres = BandCentres();
    ASSERT_GE(centres.size(), 3u);
    TempFolder dir;
    SeedProgress(dir.Path() / "data", 0, 2);
    GameRun run(dir.Path() / "data");
    ASSERT_TRUE(run.Run("wait-idle\n"
                        "tap-object LevelSelect\n"
                        "wait-idle\n" +
                        DragBetween(centres, 0, 1) +
                        "wait-idle\n"
                        "tap 360 640\n"
                        "wait-idle\n"));
    EXPECT_TRUE(run.Errors().empty()) << run.Errors().front();

    // Into the list with its sounds, one level up with the reveal's sound, and into the level.
    const std::vector<std::string> story = Suffix(run.Story(NotWaveSound), "level:0:play");
    EXPECT_EQ(story, (std::vector<std::string>{"level:0:play", "sound:LevelEnable", "sound:MenuSelect",
                                               "level:0:list", "sound:LevelEnable", "level:1:play"}));
    ScrollView& list = run.List();
    EXPECT_FALSE(list.ScrollEnabled());
    EXPECT_EQ(list.SelectedLevel(), 1);
    EXPECT_NEAR(list.ListHeight(), centres[1], 0.01);
    // The neighbours built for the list went again; the level entered plays.
    EXPECT_FALSE(list.LevelState(0)->GetSaveState().Started);
    EXPECT_FALSE(list.LevelState(2)->GetSaveState().Started);
    EXPECT_TRUE(list.LevelState(1)->BoardEnabled());

    // Entering it made it the player's current level, saved once.
    const auto saves = run.Events("save");
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back()["level"], 1);
    EXPECT_NE(ReadFile(dir.Path() / "data" / "SavedLevels.yaml").find("currentLevel: 1"), std::string::npos);
}

TEST(GameScene, ToTheListAndBackWithoutMovingSavesTheLevelOnceOnEntry)
{
    TempFolder dir;
    GameRun run(dir.Path() / "data");
    ASSERT_TRUE(run.Run("wait-idle\n"
                        "tap-object LevelSelect\n"
                        "wait-idle\n"
                        "tap-object LevelSelect\n"
                        "wait-idle\n"));
    EXPECT_TRUE(run.Errors().empty()) << run.Errors().front();
    const std::vector<std::string> levels = run.Story([](const json& e) { return e["type"] == "level"; });
    EXPECT_EQ(levels, (std::vector<std::string>{"level:0:play", "level:0:list", "level:0:play"}));
    // The first entry is the store's own first copy of the shipped pack; then one save.
    std::vector<int> saved;
    for (const json& e : run.Events("save"))
        if (e["level"] >= 0) saved.push_back(e["merged"]);
    EXPECT_EQ(saved, std::vector<int>{1});
    EXPECT_FALSE(run.List().ScrollEnabled());
}

TEST(GameScene, TapOnALockedLevelShowsTheTipAndStaysInTheList)
{
    const std::vector<float> centres = BandCentres();
    ASSERT_GE(centres.size(), 2u);
    TempFolder dir;
    GameRun run(dir.Path() / "data");
    ASSERT_TRUE(run.Run("wait-idle\n"
                        "tap-object LevelSelect\n"
                        "wait-idle\n" +
                        DragBetween(centres, 0, 1) +
                        "wait-idle\n"
                        "tap 360 1216\n" // 0.45 of the screen above the centre: nothing
                        "wait 0.5\n"
                        "tap 360 640\n"
                        "wait-idle\n"));
    const auto tips = run.Events("tip");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]["text"], "请先完成前置关卡！");
    EXPECT_TRUE(run.List().ScrollEnabled());
    EXPECT_EQ(run.List().SelectedLevel(), 1);
    EXPECT_EQ(run.Events("level").back()["mode"], "list");
}

TEST(GameScene, ScriptedWinSavesReportsAndMovesOnToTheNextLevel)
{
    // Level 1 is entered from the list after the list went up to level 2 and back, so that
    // level 3 is still built when level 1 is won: the win destroys it.
    const std::vector<float> centres = BandCentres();
    ASSERT_GE(centres.size(), 4u);
    TempFolder dir;
    SeedProgress(dir.Path() / "data", 0, 3);
    GameRun run(dir.Path() / "data");
    ASSERT_TRUE(run.Run("wait-idle\n"
                        "tap-object LevelSelect\n"
                        "wait-idle\n" +
                        DragBetween(centres, 0, 2) + "wait-idle\n" + DragBetween(centres, 2, 1) +
                        "wait-idle\n"
                        "tap 360 640\n"
                        "wait-idle\n"
                        "swipe-node 2 0 Right\n"
                        "wait-idle\n"
                        "swipe-node 2 0 Right\n"
                        "wait-idle\n"
                        "swipe-node 4 0 Right\n"
                        "wait-idle\n"
                        "swipe-node 4 0 Up\n"
                        "wait-idle\n"));
    EXPECT_TRUE(run.Errors().empty()) << run.Errors().front();

    const std::vector<std::string> story = Suffix(run.Story(NotWaveSound), "level:1:play");
    EXPECT_EQ(story, (std::vector<std::string>{"level:1:play", "move:pull", "sound:MovePullMid", "move:push",
                                               "sound:MovePushMid", "move:pull", "sound:MovePullMid",
                                               "analytics:clicklv1", "move:push", "sound:MovePushMid",
                                               "sound:WinBoard", "win", "analytics:quorlet.level.complete",
                                               "level:2:play"}));

    // The completion event carries the level as it was before this win.
    const auto analytics = run.Events("analytics");
    const auto complete = std::find_if(analytics.begin(), analytics.end(),
                                       [](const json& e) { return e["event"] == "quorlet.level.complete"; });
    ASSERT_NE(complete, analytics.end());
    const json& values = (*complete)["values"];
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(values["level.name"], "Round the Corner");
    EXPECT_EQ(values["level.moves"], 2);
    EXPECT_EQ(values["level.movesBestScore"], 0);
    EXPECT_EQ(values["level.winCount"], 0);
    EXPECT_GT(values["level.timeElapsed"].get<double>(), 0.5);

    // The next level starts half a second after the win.
    const auto wins = run.Events("win");
    ASSERT_EQ(wins.size(), 1u);
    const auto levels = run.Events("level");
    EXPECT_EQ(levels.back()["level"], 2);
    EXPECT_NEAR(levels.back()["time"].get<double>() - wins[0]["time"].get<double>(), 0.5, 1.5 / 60.0);

    // The list moved on to level 2 and the board beyond it went.
    ScrollView& list = run.List();
    EXPECT_EQ(list.SelectedLevel(), 2);
    EXPECT_NEAR(list.ListHeight(), centres[2], 1e-3);
    EXPECT_TRUE(list.LevelState(2)->BoardEnabled());
    EXPECT_FALSE(list.LevelState(3)->GetSaveState().Started);
    EXPECT_FALSE(list.LevelState(3)->Spawner()->HasBoard());

    // Saved: the win counted, the best score kept and the next level unlocked.
    const std::string saved = ReadFile(dir.Path() / "data" / "SavedLevels.yaml");
    ASSERT_NE(saved.find("Round the Corner"), std::string::npos);
    const std::string level1 = saved.substr(saved.find("Round the Corner"));
    const std::string record = level1.substr(0, level1.find("\n- name:"));
    EXPECT_NE(record.find("winCount: 1"), std::string::npos) << record;
    EXPECT_NE(record.find("movesBestScore: 2"), std::string::npos) << record;
    EXPECT_NE(saved.find("lockMaxLevel: 3"), std::string::npos);
}

TEST(GameScene, MusicAndSoundSwitchesAreKeptAcrossARestart)
{
    TempFolder dir;
    {
        GameRun run(dir.Path() / "data");
        ASSERT_TRUE(run.Run("wait-idle\n"
                            "tap-object LevelSelect\n"
                            "wait-idle\n"
                            "tap-object Settings\n"
                            "wait 1\n"
                            "tap-object MusicToggle\n"
                            "wait 1\n"
                            "tap-object SfxToggle\n"
                            "wait 1\n"));
        EXPECT_TRUE(run.Errors().empty()) << run.Errors().front();
        auto* audio = View::Control::GameAudio::Find(run.Scene());
        ASSERT_NE(audio, nullptr);
        EXPECT_FALSE(audio->MusicEnabled());
        EXPECT_FALSE(audio->SfxEnabled());
    }
    GameRun again(dir.Path() / "data");
    again.Frames = 30;
    ASSERT_TRUE(again.Run(""));
    auto* audio = View::Control::GameAudio::Find(again.Scene());
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->MusicEnabled());
    EXPECT_FALSE(audio->SfxEnabled());
    EXPECT_EQ(again.App().Prefs().GetInt("music.status"), 1);
    EXPECT_EQ(again.App().Prefs().GetInt("sfx.status"), 1);
}

TEST(GameScene, OpenSettingsFreezeTheListUntilTheyClose)
{
    const std::vector<float> centres = BandCentres();
    ASSERT_GE(centres.size(), 2u);
    TempFolder dir;
    SeedProgress(dir.Path() / "data", 0, 2);
    GameRun run(dir.Path() / "data");
    ASSERT_TRUE(run.Run("wait-idle\n"
                        "tap-object LevelSelect\n"
                        "wait-idle\n"
                        "tap-object Settings\n"
                        "wait 1\n" +
                        DragBetween(centres, 0, 1) +
                        "wait 0.5\n"
                        "tap 360 640\n"
                        "wait 0.5\n"
                        "tap-object LevelSelect\n"
                        "wait 1\n"
                        "tap-object Settings\n"
                        "wait-idle\n" +
                        DragBetween(centres, 0, 1) + "wait-idle\n"));
    // While the panel was open nothing moved the list or changed the mode; afterwards the drag
    // took the list to level 1.
    const std::vector<std::string> levels = run.Story([](const json& e) { return e["type"] == "level"; });
    EXPECT_EQ(levels, (std::vector<std::string>{"level:0:play", "level:0:list"}));
    EXPECT_TRUE(run.Events("tip").empty());
    ScrollView& list = run.List();
    EXPECT_FALSE(list.IsFrozen());
    EXPECT_TRUE(list.ScrollEnabled());
    EXPECT_EQ(list.SelectedLevel(), 1);
    EXPECT_NEAR(list.ListHeight(), centres[1], 0.01);
}

TEST(GameScene, EscapeQuitsAndTheLastMoveIsOnDisk)
{
    TempFolder dir;
    {
        GameRun run(dir.Path() / "data");
        run.AsDesktopStops = true;
        ASSERT_TRUE(run.Run("wait-idle\n"
                            "swipe-node 2 0 Right\n"
                            "key Escape\n"
                            "wait 5\n"));
        EXPECT_EQ(run.Events("quit").size(), 1u);
        EXPECT_LT(run.FramesRun, 5 * 60) << "the back key ended the run";
        ASSERT_EQ(run.Events("move").size(), 1u);
        // The move's save was finished in the frame of the quit and logged before the end.
        const auto story = run.Story(
            [](const json& e) { return e["type"] == "save" || e["type"] == "quit" || e["type"] == "end"; });
        ASSERT_GE(story.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(story.end() - 3, story.end()),
                  (std::vector<std::string>{"quit", "save", "end"}));
        EXPECT_EQ(run.Events("save").back()["level"], 0);
    }
    // The store has stopped with the game, and the pulled arc waits in the saved copy.
    EXPECT_FALSE(Core::Game::Levels::IsInitialized());
    const std::string saved = ReadFile(dir.Path() / "data" / "SavedLevels.yaml");
    const std::string first = saved.substr(0, saved.find("Round the Corner"));
    EXPECT_NE(first.find("startPull: Right"), std::string::npos) << first;
}

// A saved copy in which level 1's first arc hangs from a point that is no node.
void BreakLevelOne(const fs::path& data)
{
    std::string pack = ReadFile(data / "SavedLevels.yaml");
    const auto level1 = pack.find("- name: Round the Corner");
    ASSERT_NE(level1, std::string::npos);
    const auto parent = pack.find("- parent: [", level1);
    ASSERT_NE(parent, std::string::npos);
    const auto start = parent + std::string("- parent: [").size();
    pack.replace(start, pack.find(']', start) - start, "77, 77");
    std::ofstream(data / "SavedLevels.yaml") << pack;
}

// The platform's notice that no progress is kept reaches the player as a tip in the game's
// language, whether it was posted before the first frame or while the game runs; the game
// listens from its creation, which tells the platform that the page need not say it.
TEST(GameScene, StorageNoticeIsShownAsATipInTheGamesLanguage)
{
    const std::string chinese = "无法保存进度：本次游戏的进度不会被保留";
    TempFolder dir;
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir.Path() / "data";
    options.AssetsDir = fs::path(QUORLET_TEST_ASSETS_DIR);
    const auto script = InputScript::Parse("wait-idle\n");
    ASSERT_TRUE(script) << script.Error();
    const auto tips = [](HeadlessRunner& runner)
    {
        std::vector<std::string> out;
        for (const json& e : runner.GetRuntime().App().Events().Entries())
            if (e["type"] == "tip") out.push_back(e["text"]);
        return out;
    };

    // Posted as the scene is built, before its first frame.
    {
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start(
            [](engine::Engine& e)
            {
                app::game::BuildGameScene(e, {});
                engine::Application::Current().PostNotice("storage.unavailable",
                                                          "Progress will not be kept.");
            },
            *script));
        EXPECT_FALSE(runner.GetRuntime().App().NoticePosted().Empty()) << "the game listens";
        runner.Run();
        EXPECT_EQ(tips(runner), std::vector<std::string>{chinese});
        runner.Finish();
    }

    // Posted while the game runs (a copy refused later on); a second post is not repeated, and
    // a notice the game has no words for is shown as the platform wrote it.
    HeadlessRunner runner(options);
    ASSERT_TRUE(runner.Start([](engine::Engine& e) { app::game::BuildGameScene(e, {}); }, *script));
    runner.Run();
    EXPECT_EQ(tips(runner), std::vector<std::string>{});
    engine::Application& app = runner.GetRuntime().App();
    app.PostNotice("storage.unavailable", "Progress will not be kept.");
    app.PostNotice("storage.unavailable", "Progress will not be kept.");
    app.PostNotice("display.dim", "The screen is dimmed.");
    runner.GetRuntime().Frame(1.0 / 60.0);
    EXPECT_EQ(tips(runner), (std::vector<std::string>{chinese, "The screen is dimmed."}));
    runner.Finish();
}

// Quitting with a board in play and its neighbours built for the list: the boards go with the
// scene quietly, whatever is destroyed first.
TEST(GameScene, ClosingTheGameLogsNoWarning)
{
    for (const char* script :
         {"wait-idle\nswipe-node 2 0 Right\nwait-idle\n", "wait-idle\ntap-object LevelSelect\nwait-idle\n"})
    {
        TempFolder dir;
        GameRun run(dir.Path() / "data");
        ASSERT_TRUE(run.Run(script));
        EXPECT_TRUE(run.Errors().empty()) << run.Errors().front();
        engine::LogCapture capture;
        run.Close();
        std::vector<std::string> problems;
        for (const engine::LogEntry& e : capture.Take())
            if (e.Level != engine::LogLevel::Info) problems.push_back(e.Message);
        EXPECT_EQ(problems, std::vector<std::string>{}) << script;
    }
}

TEST(GameScene, LevelThatDoesNotBuildIsSteppedOverByTheWin)
{
    TempFolder dir;
    SeedProgress(dir.Path() / "data", 0, 0);
    BreakLevelOne(dir.Path() / "data");

    GameRun run(dir.Path() / "data");
    ASSERT_TRUE(run.Run("wait-idle\n"
                        "swipe-node 2 0 Right\n"
                        "wait-idle\n"
                        "swipe-node 2 0 Right\n"
                        "wait-idle\n"));
    ScrollView& list = run.List();
    EXPECT_EQ(list.LevelObject(1), nullptr);
    EXPECT_FALSE(list.LevelBounds().Levels[1].Built);
    EXPECT_EQ(list.SelectedLevel(), 2);
    EXPECT_EQ(run.Events("level").back()["level"], 2);
    bool warned = false;
    for (const json& e : run.Events("log"))
        warned = warned || e["message"] == "Failed to create level (1)";
    EXPECT_TRUE(warned);
}

TEST(GameScene, CurrentLevelThatDoesNotBuildOpensTheNextOneThatDoes)
{
    TempFolder dir;
    SeedProgress(dir.Path() / "data", 1, 1);
    BreakLevelOne(dir.Path() / "data");
    GameRun run(dir.Path() / "data");
    ASSERT_TRUE(run.Run("wait-idle\n"));
    EXPECT_EQ(run.List().SelectedLevel(), 2);
    EXPECT_EQ(run.Events("level").front()["level"], 2);
    EXPECT_TRUE(run.List().LevelState(2)->BoardEnabled());
    bool said = false;
    for (const json& e : run.Events("log"))
        said = said || (e["level"] == "error" && e["message"] == "Failed to start at level (1)");
    EXPECT_TRUE(said);
}

TEST(GameScene, NoLevelsAtAllIsSaidOnScreenAndNothingBreaks)
{
    TempFolder dir;
    fs::create_directories(dir.Path() / "assets" / "Levels");
    GameRun run(dir.Path() / "data");
    run.Assets = dir.Path() / "assets";
    run.Frames = 60;
    ASSERT_TRUE(run.Run("wait 0.2\n"
                        "tap-object LevelSelect\n"
                        "drag-list 300\n"
                        "tap 360 640\n"));
    EXPECT_NE(run.Scene().Find("NoLevels"), nullptr);
    EXPECT_TRUE(run.Events("level").empty());
    bool said = false;
    for (const json& e : run.Events("log"))
        said = said || (e["level"] == "error" &&
                        e["message"].get<std::string>().find("The level list has no levels") == 0);
    EXPECT_TRUE(said);
}

} // namespace

namespace
{

TEST(GameScene, TapObjectTapsTheButtonAndSaysWhoseColliderLiesInFront)
{
    TempFolder dir;
    GameRun run(dir.Path() / "data");
    // In play mode the settings button is on the holder's hidden face, behind the restart
    // button; the tap still happens, on the restart button.
    ASSERT_TRUE(run.Run("wait-idle\n"
                        "tap-object Settings\n"
                        "wait 1\n"
                        "tap-object NoSuchThing\n"
                        "wait 0.5\n"
                        "tap-object LevelSelect\n"
                        "wait-idle\n"));
    const auto errors = run.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]["line"], 2);
    EXPECT_NE(errors[0]["message"].get<std::string>().find("\"RestartLevel\"'s"), std::string::npos)
        << errors[0]["message"];
    EXPECT_EQ(errors[1]["line"], 4);
    EXPECT_NE(errors[1]["message"].get<std::string>().find("no active object"), std::string::npos);
    EXPECT_FALSE(run.List().IsFrozen()) << "the settings did not open from the hidden face";
    EXPECT_TRUE(run.List().ScrollEnabled()) << "the level-select button was tapped";
}

TEST(GameScene, ListScriptCommandsAreCheckedWhenTheScriptIsRead)
{
    struct Case
    {
        const char* script;
        const char* error; // empty: accepted
    };
    const Case cases[] = {
        {"tap-object LevelSelect", ""},
        {"tap-object", "line 1: tap-object needs the name"},
        {"tap-object Level Select", "line 1: tap-object needs the name"},
        {"drag-list 300", ""},
        {"drag-list -300 2.5", ""},
        {"drag-list", "line 1: drag-list needs DY"},
        {"drag-list up", "line 1: drag-list needs DY"},
        {"drag-list 300 0", "line 1: drag-list needs DY"},
        {"drag-list 300 1 2", "line 1: drag-list needs DY"},
        {"drag-list 1e9", "line 1: drag-list needs DY"},
    };
    for (const Case& c : cases)
    {
        const auto script = InputScript::Parse(c.script);
        if (std::string(c.error).empty())
            EXPECT_TRUE(script) << c.script << ": " << script.Error();
        else
            EXPECT_EQ(script.Error().rfind(c.error, 0), 0u) << c.script << ": " << script.Error();
    }
    // The clock ends after a drag and after a tap.
    const auto script = InputScript::Parse("drag-list 300 2\ntap-object LevelSelect\nwait 1\n");
    ASSERT_TRUE(script) << script.Error();
    EXPECT_NEAR(script->Duration(), 2.0 + 0.05 + 1.0, 1e-9);
    ASSERT_EQ(script->Steps().size(), 2u);
    EXPECT_NEAR(script->Steps()[1].Time, 2.0, 1e-9);
}

TEST(GameScene, TheLevelAWinMovesOnToIsWhereTheGameReopens)
{
    TempFolder dir;
    {
        GameRun run(dir.Path() / "data");
        ASSERT_TRUE(run.Run("wait-idle\n"
                            "swipe-node 2 0 Right\n"
                            "wait-idle\n"
                            "swipe-node 2 0 Right\n"
                            "wait-idle\n"));
        ASSERT_EQ(run.Events("win").size(), 1u);
        EXPECT_EQ(run.Events("level").back()["level"], 1);
        EXPECT_EQ(run.Events("save").back()["level"], 1) << "the next level's start is saved";
    }
    GameRun again(dir.Path() / "data");
    ASSERT_TRUE(again.Run("wait-idle\n"));
    const auto levels = again.Events("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front()["level"], 1) << "the game reopens on the level after the one won";
    EXPECT_EQ(again.List().SelectedLevel(), 1);
}

// The hint button answers only the board in play: in the list it has left the screen with the
// move display, and back in a level it is where it was and takes a press again.
TEST(GameScene, HintButtonLeavesWithTheMoveDisplayInTheListAndComesBackInALevel)
{
    TempFolder dir;
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir.Path() / "data";
    options.AssetsDir = fs::path(QUORLET_TEST_ASSETS_DIR);
    const auto screenY = [](engine::Scene& scene, const engine::GameObject& obj, float up)
    {
        const engine::Vector3 world = obj.GetTransform().Position() + engine::Vector3(0.0f, up, 0.0f);
        return engine::Camera::Main(scene)->WorldToScreenPoint(world).y;
    };
    auto toList = InputScript::Parse("wait-idle\ntap-object LevelSelect\nwait-idle\n");
    ASSERT_TRUE(toList) << toList.Error();
    {
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start([](engine::Engine& e) { app::game::BuildGameScene(e, {}); }, *toList));
        runner.Run();
        engine::Scene& scene = runner.GetRuntime().GetEngine().GetScene();
        ASSERT_TRUE(ScrollView::Find(scene)->ScrollEnabled()) << "in the list";
        engine::GameObject* hint = scene.Find("Hint");
        engine::GameObject* moves = scene.FindWithTag("MoveText");
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(moves, nullptr);
        const float top = static_cast<float>(runner.GetRuntime().App().GetScreen().Height);
        // The button's lower edge (half a unit below its centre) lies above the screen's top.
        EXPECT_GT(screenY(scene, *hint, -0.5f), top) << "the hint has left the screen";
        EXPECT_GT(screenY(scene, *moves, 0.0f), top) << "with the move display";
        runner.Finish();
    }

    auto back = InputScript::Parse("wait-idle\ntap-object LevelSelect\nwait-idle\n"
                                   "tap-object LevelSelect\nwait-idle\ntap-object Hint\n");
    ASSERT_TRUE(back) << back.Error();
    HeadlessRunner runner(options);
    ASSERT_TRUE(runner.Start([](engine::Engine& e) { app::game::BuildGameScene(e, {}); }, *back));
    runner.Run();
    engine::Scene& scene = runner.GetRuntime().GetEngine().GetScene();
    engine::GameObject* hint = scene.Find("Hint");
    ASSERT_NE(hint, nullptr);
    const float top = static_cast<float>(runner.GetRuntime().App().GetScreen().Height);
    EXPECT_LT(screenY(scene, *hint, 0.5f), top) << "the hint is back on the screen";
    EXPECT_GT(screenY(scene, *hint, -0.5f), 0.0f);
    const auto entries = [&runner](const std::string& type)
    {
        std::vector<json> out;
        for (const json& e : runner.GetRuntime().App().Events().Entries())
            if (e["type"] == type) out.push_back(e);
        return out;
    };
    EXPECT_TRUE(entries("error").empty()) << entries("error").front();
    // The press asked for a hint; the answer comes from a worker thread, in some later frame.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (entries("hint").empty() && std::chrono::steady_clock::now() < giveUpAt)
        runner.GetRuntime().Frame(1.0 / 60.0);
    const auto hints = entries("hint");
    ASSERT_EQ(hints.size(), 1u) << "the press in the level was answered";
    EXPECT_EQ(hints[0]["level"], 0);
    runner.Finish();
}

// What a look from outside sees (the web page's `play` and `list` reports, the desktop window's
// `play` entry): the board in play with its level and nodes while it takes swipes, the list's
// centre level and the highest unlocked one while the list is up; and a pause flushes the save
// of the last move before the game stands still.
TEST(GameScene, PlayProbeSeesTheBoardInPlayTheListAndAPauseFlushesTheLastSave)
{
    TempFolder dir;
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir.Path() / "data";
    options.AssetsDir = fs::path(QUORLET_TEST_ASSETS_DIR);
    auto play = InputScript::Parse("wait-idle\nswipe-node 2 0 Right\n");
    ASSERT_TRUE(play) << play.Error();
    {
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start([](engine::Engine& e) { app::game::BuildGameScene(e, {}); }, *play));
        runner.Run();
        const auto board = engine::PlayProbe::BoardInPlay();
        ASSERT_TRUE(board) << "the first level is in play";
        EXPECT_EQ(board->Level, 0);
        std::vector<Core::Data::Point> nodes = board->Nodes;
        std::sort(nodes.begin(), nodes.end(),
                  [](Core::Data::Point a, Core::Data::Point b)
                  { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        EXPECT_EQ(nodes, (std::vector<Core::Data::Point>{{0, 0}, {2, 0}, {4, 0}}));
        EXPECT_FALSE(engine::PlayProbe::ListShown()) << "play mode";

        // The level's first swipe, a pull, is saved; a pause finishes the writes and reports them
        // before the game stands still (the store's own first write carries no request).
        const auto requestsSaved = [&runner]
        {
            int n = 0;
            for (const json& e : runner.GetRuntime().App().Events().Entries())
                if (e["type"] == "save" && e["ok"] == true) n += e["merged"].get<int>();
            return n;
        };
        runner.GetRuntime().App().SetPaused(true);
        EXPECT_FALSE(Core::Game::LevelParser::IsWriting()) << "the pause finished the writes";
        EXPECT_EQ(requestsSaved(), 1) << "the pull's save, written and reported";
        runner.GetRuntime().App().SetPaused(false);
        runner.Finish();
    }
    EXPECT_FALSE(engine::PlayProbe::BoardInPlay()) << "the board took its reporter with it";

    auto list = InputScript::Parse("wait-idle\ntap-object LevelSelect\nwait-idle\n");
    ASSERT_TRUE(list) << list.Error();
    {
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start([](engine::Engine& e) { app::game::BuildGameScene(e, {}); }, *list));
        runner.Run();
        EXPECT_FALSE(engine::PlayProbe::BoardInPlay()) << "no board takes swipes in the list";
        const auto shown = engine::PlayProbe::ListShown();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Level, 0);
        EXPECT_EQ(shown->LastUnlocked, Core::Game::Levels::LockMaxLevel());
        runner.Finish();
    }
    EXPECT_FALSE(engine::PlayProbe::ListShown()) << "the list took its reporter with it";
}

} // namespace
