// Playing with less motion, by keys alone and with haptic pulses, through the headless game:
// with reduced motion the first board is at rest within a second and a win, a restart and the
// list play out sooner with the same moves, sounds and saves; a level is won by keys only and
// Tab and Enter reach the buttons; the pulses follow the moves a player feels.

#include "engine/runtime/Application.h"
#include "engine/storage/Preferences.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/GameSceneRun.h"
#include "support/TempFolder.h"
#include "view/list/KeyboardPlay.h"
#include "view/list/ScrollView.h"
#include "view/tuning/AccessPrefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Core::Data::Direction;
using Core::Data::Point;
using nlohmann::json;
using platform::headless::HeadlessRunner;
using platform::headless::InputScript;
using TestSupport::TempFolder;

struct Setup
{
    bool ReducedMotion = false;
    bool Haptics = false;
    std::optional<int> Level = 0;
};

// One headless run of the game scene on its own data folder; the event log is kept.
class AccessRun : public TestSupport::GameSceneRun
{
public:
    using GameSceneRun::GameSceneRun;

    void Run(const std::string& script, Setup setup = {})
    {
        GameSceneRun::Run(script, {.Level = setup.Level, .ReducedMotion = setup.ReducedMotion},
                          [&](engine::RunOptions& options) { options.Haptics = setup.Haptics; });
    }

    // The sounds in the order they are heard (an entry is written as its sound starts).
    std::vector<std::string> HeardSounds() const
    {
        std::vector<std::string> out;
        for (const json& e : Events("sound"))
            out.push_back(e["clip"].get<std::string>());
        return out;
    }
    // The moves without their moments.
    std::vector<json> Moves() const
    {
        std::vector<json> out;
        for (json e : Events("move"))
        {
            e.erase("frame");
            e.erase("time");
            out.push_back(e);
        }
        return out;
    }
    std::string SavedText() const
    {
        std::ifstream in(_data / "SavedLevels.yaml");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

std::string Dump(const std::vector<json>& entries)
{
    return json(entries).dump();
}

// Level 0 ("First Steps", its tutorial): the pull and the winning push at (2,0), to the right.
const std::string WinLevelZero = "wait-idle\n"
                                 "swipe-node 2 0 Right\n"
                                 "wait-idle\n"
                                 "swipe-node 2 0 Right\n"
                                 "wait-idle\n";

// The shipped assets with a level of our own first: O-O-O on a row, no tutorial, the final node
// at the far end.
fs::path AssetsWithPlainLevel(const TempFolder& dir)
{
    const fs::path assets = dir.Path() / "assets";
    fs::copy(QUORLET_TEST_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::ofstream(assets / "Levels" / "BeginnerLevels.yaml", std::ios::trunc)
        << "info:\n  title: Two\n  description: Two boards\n  version: \"1\"\ncurrentLevel: 0\nlevels:\n"
           "- name: Warm-up\n  nodes: [[0, 0], [2, 0], [4, 0]]\n  arcs:\n  - parent: [0, 0]\n"
           "    direction: Right\n  startNode: [0, 0]\n  finalNode: [4, 0]\n"
           "- name: Again\n  nodes: [[0, 0], [2, 0], [4, 0]]\n  arcs:\n  - parent: [0, 0]\n"
           "    direction: Right\n  startNode: [0, 0]\n  finalNode: [4, 0]\n";
    return assets;
}

// --- reduced motion ----------------------------------------------------------------------------

TEST(ReducedMotionScene, TheFirstBoardIsAtRestWithinASecond)
{
    for (const bool reduced : {false, true})
    {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        TempFolder data("quorlet-access");
        AccessRun run(data.Path());
        run.Run("wait-idle 1\n", {.ReducedMotion = reduced});
        // A wait-idle that times out writes an error entry: only the full motion takes longer.
        EXPECT_EQ(run.Events("error").empty(), reduced) << Dump(run.Events("error"));
    }
}

TEST(ReducedMotionScene, AWinPlaysTheSameMovesSoundsAndSavesSooner)
{
    TempFolder fullData("quorlet-access");
    TempFolder reducedData("quorlet-access");
    AccessRun full(fullData.Path());
    AccessRun reduced(reducedData.Path());
    // After the win, the next level must have started and settled.
    full.Run(WinLevelZero + "wait-idle\n");
    reduced.Run(WinLevelZero + "wait-idle\n", {.ReducedMotion = true});

    for (const AccessRun* run : {&full, &reduced})
    {
        EXPECT_TRUE(run->Events("error").empty()) << Dump(run->Events("error"));
        ASSERT_EQ(run->Events("win").size(), 1u);
    }
    EXPECT_EQ(full.Moves(), reduced.Moves());
    EXPECT_EQ(full.HeardSounds(), reduced.HeardSounds());
    EXPECT_EQ(full.SavedText(), reduced.SavedText());
    EXPECT_EQ(full.Events("save").size(), reduced.Events("save").size());
    EXPECT_LT(reduced.Events("win")[0]["time"].get<double>(), full.Events("win")[0]["time"].get<double>());
}

TEST(ReducedMotionScene, ARestartAndTheListSettleSooner)
{
    // A restart after the pull, then the list opened, flicked down against its end (it coasts,
    // stops and snaps back to level 0) and closed again.
    const std::string script = "wait-idle\n"
                               "swipe-node 2 0 Right\n"
                               "wait-idle\n"
                               "tap-object RestartLevel\n"
                               "wait-idle\n"
                               "tap-object LevelSelect\n"
                               "wait-idle\n"
                               "drag-list -400 0.15\n"
                               "wait-idle\n"
                               "tap-object LevelSelect\n"
                               "wait-idle\n";
    TempFolder fullData("quorlet-access");
    TempFolder reducedData("quorlet-access");
    AccessRun full(fullData.Path());
    AccessRun reduced(reducedData.Path());
    full.Run(script);
    reduced.Run(script, {.ReducedMotion = true});
    for (const AccessRun* run : {&full, &reduced})
    {
        EXPECT_TRUE(run->Events("error").empty()) << Dump(run->Events("error"));
        ASSERT_EQ(run->Events("restart").size(), 1u);
        const auto levels = run->Events("level");
        ASSERT_GE(levels.size(), 3u) << Dump(levels);
        EXPECT_EQ(levels.back()["mode"], "play");
    }
    EXPECT_EQ(full.HeardSounds(), reduced.HeardSounds());
    const double fullBack = full.Events("level").back()["time"].get<double>();
    const double reducedBack = reduced.Events("level").back()["time"].get<double>();
    EXPECT_LT(reducedBack, fullBack - 1.0);
}

TEST(ReducedMotionPrefs, TheStoredSwitchWinsOverTheDeviceAndTheOptionOverBoth)
{
    struct Case
    {
        std::optional<int> Stored;
        bool SystemAsks;
        bool Forced;
        bool Expected;
    };
    const Case cases[] = {
        {std::nullopt, false, false, false},
        {std::nullopt, true, false, true},
        {0, true, false, false},
        {1, false, false, true},
        {0, false, true, true},
        {2, false, false, true},
    };
    for (const Case& c : cases)
    {
        engine::Preferences prefs{fs::path()};
        if (c.Stored) prefs.SetInt(View::Control::AccessPrefs::ReducedMotionKey, *c.Stored);
        EXPECT_EQ(View::Control::AccessPrefs::ReducedMotion(prefs, c.SystemAsks, c.Forced), c.Expected)
            << "stored " << (c.Stored ? std::to_string(*c.Stored) : "none") << " system " << c.SystemAsks
            << " forced " << c.Forced;
    }
}

// --- keyboard play -----------------------------------------------------------------------------

TEST(KeyboardNavigation, AnArrowGoesToTheNextNodeThatWay)
{
    // . . F
    // O . O
    // S O .
    const std::vector<Point> nodes = {{0, 0}, {1, 0}, {0, 1}, {2, 1}, {2, 2}};
    struct Case
    {
        Point From;
        Direction Dir;
        std::optional<Point> Expected;
    };
    const Case cases[] = {
        {{0, 0}, Direction::Right, Point{1, 0}}, // on the row
        {{0, 0}, Direction::Up, Point{0, 1}},    // on the column
        {{1, 0}, Direction::Left, Point{0, 0}},
        {{2, 2}, Direction::Down, Point{2, 1}},
        {{1, 0}, Direction::Right, Point{2, 1}}, // nothing on the row: the nearest that way
        {{0, 1}, Direction::Right, Point{2, 1}}, // over a gap on the row
        {{2, 1}, Direction::Up, Point{2, 2}},
        {{2, 2}, Direction::Up, std::nullopt}, // nothing that way: the focus stays
        {{0, 0}, Direction::Left, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(View::Control::KeyboardPlay::NextNode(c.From, c.Dir, nodes), c.Expected)
            << c.From.x << "," << c.From.y;
}

// Level 0 by keys alone: the focus starts on the tutorial's node; arrows move it over the row
// and back, Space then an arrow pulls, Shift with an arrow pushes.
const std::string KeysWinLevelZero = "wait-idle\n"
                                     "key right\n"
                                     "wait 0.1\n"
                                     "key left\n"
                                     "wait 0.1\n"
                                     "key right\n"
                                     "wait 0.1\n"
                                     "key space\n"
                                     "wait 0.1\n"
                                     "key right\n"
                                     "wait-idle\n"
                                     "key shift down\n"
                                     "wait 0.1\n"
                                     "key right\n"
                                     "wait 0.1\n"
                                     "key shift up\n"
                                     "wait-idle\n";

TEST(KeyboardScene, LevelZeroIsWonByKeysAlone)
{
    TempFolder data("quorlet-access");
    AccessRun run(data.Path());
    run.Run(KeysWinLevelZero);
    EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
    std::vector<std::string> focus;
    for (const json& e : run.Events("focus"))
        focus.push_back(std::to_string(e["x"].get<int>()) + "," + std::to_string(e["y"].get<int>()) +
                        (e["armed"].get<bool>() ? " armed" : ""));
    EXPECT_EQ(focus, (std::vector<std::string>{"2,0", "0,0", "2,0", "2,0 armed", "2,0"}));
    const auto moves = run.Moves();
    ASSERT_EQ(moves.size(), 2u) << Dump(moves);
    EXPECT_EQ(moves[0]["kind"], "pull");
    EXPECT_EQ(moves[1]["kind"], "push");
    for (const json& m : moves)
    {
        EXPECT_TRUE(m["accepted"].get<bool>());
        EXPECT_EQ(m["x"], 2);
        EXPECT_EQ(m["direction"], "Right");
    }
    ASSERT_EQ(run.Events("win").size(), 1u);
    EXPECT_EQ(run.Events("win")[0]["level"], 0);
}

TEST(KeyboardScene, KeySwipesMeetTheTutorialAsTouchesDo)
{
    // Shift + Left on the tutorial's node: not the tutorial's swipe, so nothing happens at all.
    TempFolder data("quorlet-access");
    AccessRun run(data.Path());
    run.Run("wait-idle\nkey shift down\nwait 0.1\nkey left\nwait 0.1\nkey shift up\nwait-idle\n");
    const auto moves = run.Moves();
    ASSERT_EQ(moves.size(), 1u) << Dump(moves);
    EXPECT_EQ(moves[0]["reason"], "tutorial");
    EXPECT_EQ(moves[0]["feedback"], "none");
}

TEST(KeyboardScene, TabReachesTheButtonsAndEnterPressesThem)
{
    // Play mode, from the left: hint, restart, level select; then back to the board.
    TempFolder data("quorlet-access");
    AccessRun run(data.Path());
    run.Run("wait-idle\n"
            "key tab\nwait 0.1\nkey tab\nwait 0.1\nkey tab\nwait 0.1\nkey tab\nwait 0.1\n"
            "key tab\nwait 0.1\nkey tab\nwait 0.1\nkey tab\nwait 0.1\n"
            "key enter\n"
            "wait-idle\n");
    EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
    std::vector<std::string> focus;
    for (const json& e : run.Events("focus"))
        focus.push_back(e.contains("button") ? e["button"].get<std::string>() : "board");
    EXPECT_EQ(focus, (std::vector<std::string>{"Hint", "RestartLevel", "LevelSelect", "board", "Hint",
                                               "RestartLevel", "LevelSelect"}));
    const auto levels = run.Events("level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back()["mode"], "list") << Dump(levels);
}

TEST(KeyboardScene, InTheListUpAndDownGoFromLevelToLevelAndEnterOpensOne)
{
    // Into the list with the level-select button, up to level 1 (locked on a fresh start: Enter
    // says so), down again to level 0, and Enter opens it.
    TempFolder data("quorlet-access");
    AccessRun run(data.Path());
    run.Run("wait-idle\n"
            "key tab\nwait 0.1\nkey tab\nwait 0.1\nkey tab\nwait 0.1\nkey enter\n"
            "wait-idle\n"
            "key up\n"
            "wait-idle\n"
            "key enter\n"
            "wait-idle\n"
            "key down\n"
            "wait-idle\n"
            "key enter\n"
            "wait-idle\n");
    EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
    std::vector<std::string> levels;
    for (const json& e : run.Events("level"))
        levels.push_back(std::to_string(e["level"].get<int>()) + ":" + e["mode"].get<std::string>());
    EXPECT_EQ(levels, (std::vector<std::string>{"0:play", "0:list", "0:play"}));
    std::vector<std::string> tips;
    for (const json& e : run.Events("tip"))
        tips.push_back(e["text"].get<std::string>());
    EXPECT_EQ(std::count(tips.begin(), tips.end(), std::string(View::Control::ScrollView::LockedTip)), 1)
        << Dump(run.Events("tip"));
}

// --- haptics -----------------------------------------------------------------------------------

std::vector<std::vector<int>> Pulses(const AccessRun& run)
{
    std::vector<std::vector<int>> out;
    for (const json& e : run.Events("haptic"))
        out.push_back(e["pattern"].get<std::vector<int>>());
    return out;
}

// On the plain row: a roll of the start node upwards (a refusal the player sees), then the pull
// at (2,0) with three quick swipes while it animates: two are queued, the third is dropped. The
// first queued one pushes the arc back to the left, the second finds nothing to pull and shakes.
const std::string FeltMoves = "wait-idle\n"
                              "swipe-node 0 0 Up\n"
                              "wait-idle\n"
                              "swipe-node 2 0 Right 0.03\n"
                              "swipe-node 2 0 Left 0.03\n"
                              "swipe-node 2 0 Left 0.03\n"
                              "swipe-node 2 0 Left 0.03\n"
                              "wait-idle\n";

TEST(HapticsScene, AMoveGivesAShortPulseAndAVisibleRefusalADoubleOne)
{
    TempFolder dir("quorlet-access");
    const fs::path assets = AssetsWithPlainLevel(dir);
    AccessRun run(dir.Path() / "data", assets);
    run.Run(FeltMoves, {.Haptics = true});
    EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
    std::vector<std::string> feedback;
    for (const json& m : run.Moves())
        feedback.push_back(m["accepted"].get<bool>() ? "ok" : m["feedback"].get<std::string>());
    ASSERT_EQ(feedback, (std::vector<std::string>{"roll", "ok", "none", "ok", "shake"})) << Dump(run.Moves());
    // The dropped swipe gets no pulse.
    EXPECT_EQ(Pulses(run), (std::vector<std::vector<int>>{{25, 60, 25}, {15}, {15}, {25, 60, 25}}));
}

TEST(HapticsScene, NoPulseWithTheSwitchOffOrWithoutAVibrator)
{
    for (const bool vibrator : {false, true})
    {
        SCOPED_TRACE(vibrator ? "switched off" : "no vibrator");
        TempFolder dir("quorlet-access");
        const fs::path assets = AssetsWithPlainLevel(dir);
        fs::create_directories(dir.Path() / "data");
        if (vibrator) std::ofstream(dir.Path() / "data" / "prefs.json") << R"({"haptics": 0})";
        AccessRun run(dir.Path() / "data", assets);
        run.Run(FeltMoves, {.Haptics = vibrator});
        EXPECT_EQ(run.Moves().size(), 5u);
        EXPECT_TRUE(run.Events("haptic").empty()) << Dump(run.Events("haptic"));
    }
}

} // namespace
