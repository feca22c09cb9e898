// The flow from level to level, played through the headless game with input scripts: swipes
// made while a board still waves in, presses made while a win plays out, restarts of a won
// level, the list's level-select button on a locked level, the end of the pack and a level that
// is won as soon as it is built, and the win card making way for the next board. Checked through the event
// log, the saved pack and the list.

#include "core/format/LevelParser.h"
#include "core/records/LevelPack.h"
#include "core/store/Levels.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/GameSceneRun.h"
#include "support/TempFolder.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleSpawner.h"
#include "view/hud/TipPanel.h"
#include "view/hud/WinMoment.h"
#include "view/list/ScrollView.h"
#include "view/play/CursorSwipe.h"
#include "view/play/PuzzleState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;
using platform::headless::HeadlessRunner;
using platform::headless::InputScript;
using TestSupport::TempFolder;
using View::Control::ScrollView;

// One headless run of the game scene on a data folder that outlives it, opened on `level`.
class FlowRun : public TestSupport::GameSceneRun
{
public:
    using GameSceneRun::GameSceneRun;

    void Run(const std::string& script, std::optional<int> level = std::nullopt)
    {
        GameSceneRun::Run(script, {.Level = level});
    }

    std::vector<std::string> Levels() const
    {
        std::vector<std::string> out;
        for (const json& e : Events("level"))
            out.push_back(std::to_string(e["level"].get<int>()) + ":" + e["mode"].get<std::string>());
        return out;
    }
    std::vector<json> Analytics(const std::string& event) const
    {
        std::vector<json> out;
        for (const json& e : Events("analytics"))
            if (e["event"] == event) out.push_back(e);
        return out;
    }
    std::vector<std::string> Tips(std::string_view text) const
    {
        std::vector<std::string> out;
        for (const json& e : Events("tip"))
            if (e["text"] == text) out.push_back(e.dump());
        return out;
    }
    ScrollView& List()
    {
        ScrollView* list = ScrollView::Find(_runner->GetRuntime().GetEngine().GetScene());
        EXPECT_NE(list, nullptr);
        return *list;
    }
    Core::Game::LevelPack Saved() const
    {
        auto read = Core::Game::LevelParser::ReadLevelPackFile((_data / "SavedLevels.yaml").string());
        EXPECT_TRUE(read) << read.Error();
        return read ? *read : Core::Game::LevelPack{};
    }
};

std::string Dump(const std::vector<json>& entries)
{
    return json(entries).dump();
}

// Level 0 ("First Steps", its tutorial): the pull, then the winning push; the clock stands at
// the end of the push's swipe.
const std::string WinLevelZero = "wait-idle\n"
                                 "swipe-node 2 0 Right\n"
                                 "wait-idle\n"
                                 "swipe-node 2 0 Right\n";

// The shipped assets with a pack of two levels of our own in place of the shipped one.
fs::path AssetsWithPack(const TempFolder& dir, const std::string& lastLevel)
{
    const fs::path assets = dir.Path() / "assets";
    fs::copy(QUORLET_TEST_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::ofstream(assets / "Levels" / "BeginnerLevels.yaml", std::ios::trunc)
        << "info:\n  title: Two\n  description: Two boards\n  version: \"1\"\ncurrentLevel: 0\nlevels:\n"
           "- name: Warm-up\n  nodes: [[0, 0], [2, 0], [4, 0]]\n  arcs:\n  - parent: [0, 0]\n"
           "    direction: Right\n  startNode: [0, 0]\n  finalNode: [4, 0]\n"
        << lastLevel;
    return assets;
}

// O-O-O with the final node at the far end: won by a pull and a push at (2,0), to the right.
const std::string PlainLastLevel = "- name: Last Steps\n  nodes: [[0, 0], [2, 0], [4, 0]]\n  arcs:\n"
                                   "  - parent: [0, 0]\n    direction: Right\n  startNode: [0, 0]\n"
                                   "  finalNode: [4, 0]\n";
// Its final node is joined to the start node already: won as soon as it is built.
const std::string WonLastLevel = "- name: Home Already\n  nodes: [[0, 0], [2, 0]]\n  arcs:\n"
                                 "  - parent: [0, 0]\n    direction: Right\n  startNode: [0, 0]\n"
                                 "  finalNode: [2, 0]\n";

TEST(FlowScene, SwipesMadeWhileABoardWithAHeldArcWavesInArePlayedOnceItIsAtRest)
{
    // A board saved with an arc held pulls it again as it waves in; the end of that pull's turn
    // comes while the swiped node is still waving in. The swipe waits, is played once the board
    // is at rest, and the game comes to rest. Both at the game's start and when a win moves on
    // to such a level.
    const struct
    {
        const char* what;
        int held; // the level saved with the pull 1,0,Down
        int opened;
        std::string script;
        int swiped; // the level the late swipe lands on
    } cases[] = {
        // (at start: 0.05 s after the level has started, see below)
        {"at start", 3, 3, "swipe-node 3 0 Left 0.1\nwait-idle\n", 3},
        {"after a win", 4, 3,
         "wait-idle\nswipe-node 1 0 Down\nwait-idle\nswipe-node 1 0 Right\nwait-idle\nswipe-node 0 0 Down\n"
         "wait-idle\nswipe-node 3 0 Right\nwait 1.25\nswipe-node 2 0 Left 0.1\nwait-idle\n",
         4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        {
            FlowRun first(dir.Path() / "data");
            first.Run("wait-idle\nswipe-node 1 0 Down\nwait-idle\n", c.held);
            ASSERT_EQ(first.Saved().Levels().at(static_cast<std::size_t>(c.held)).StartPull(),
                      Core::Data::Direction::Down);
        }

        std::string script = c.script;
        if (c.held == c.opened)
        {
            // The game reads its levels over its first frames: the swipe is timed from the
            // level's start, found by a run of the same game on a copy of the data folder.
            const TempFolder copy;
            fs::copy(dir.Path() / "data", copy.Path() / "data", fs::copy_options::recursive);
            fs::remove(copy.Path() / "data" / "data-folder.lock");
            FlowRun probe(copy.Path() / "data");
            probe.Run("wait-idle\n", c.opened);
            ASSERT_FALSE(probe.Events("level").empty());
            script = "at " + std::to_string(probe.Events("level").front()["time"].get<double>() + 0.05) +
                     "\n" + script;
        }
        FlowRun second(dir.Path() / "data");
        second.Run(script, c.opened);
        EXPECT_TRUE(second.Events("error").empty()) << Dump(second.Events("error"));
        std::vector<json> late;
        for (const json& m : second.Events("move"))
            if (m["level"] == c.swiped && m["direction"] == "Left") late.push_back(m);
        ASSERT_EQ(late.size(), 1u) << Dump(second.Events("move"));
        EXPECT_NE(late[0]["reason"], "queue-full") << late[0].dump();
        EXPECT_EQ(late[0]["x"], c.swiped == 3 ? 3 : 2);
        ASSERT_NE(second.List().LevelState(c.swiped), nullptr);
        EXPECT_EQ(second.List().SelectedLevel(), c.swiped);
    }
}

TEST(FlowScene, ARestartOfAWonLevelKeepsItsBestScoreWinsAndPlayTime)
{
    // Level 0 won once (best 1), then opened again and restarted: the board is the shipped one,
    // but the record keeps its best score and win, and the play time runs on. A won tutorial
    // level plays without its tutorial, so a swipe the tutorial would not take is played.
    TempFolder dir;
    {
        // One game at a time holds the data folder: the first has quit before the second starts.
        FlowRun first(dir.Path() / "data");
        first.Run(WinLevelZero + "wait-idle\n", 0);
        ASSERT_EQ(first.Events("win").size(), 1u);
    }

    FlowRun second(dir.Path() / "data");
    second.Run("wait-idle\nwait 1\ntap-object RestartLevel\nwait-idle\nswipe-node 0 0 Left\nwait-idle\n", 0);
    EXPECT_TRUE(second.Events("error").empty()) << Dump(second.Events("error"));
    ASSERT_EQ(second.Events("restart").size(), 1u);
    const auto moves = second.Events("move");
    ASSERT_EQ(moves.size(), 1u) << Dump(moves);
    EXPECT_EQ(moves[0]["accepted"], true) << moves[0].dump();

    const Core::Game::Level saved = second.Saved().Levels().at(0);
    EXPECT_EQ(saved.WinCount(), 1);
    EXPECT_EQ(saved.MovesBestScore(), 1);
    EXPECT_EQ(saved.Moves(), 0);
    EXPECT_EQ(saved.StartPull(), Core::Data::Direction::Left);
    // The counter started with the board (the won record holds no time) and the restart did not
    // set it back.
    ASSERT_FALSE(second.Events("level").empty());
    EXPECT_NEAR(saved.TimeElapsed(),
                moves[0]["time"].get<double>() - second.Events("level").front()["time"].get<double>(),
                3.0 / 60.0);
}

TEST(FlowScene, RestartLevelSelectAndHintPressedDuringAWinAreIgnored)
{
    // Pressed while the winning push animates (0.1 s after it) or while the next level's start
    // is due (0.45 s after it; the win lands at about 0.28 s): the win is played out, saved and
    // reported, level 1 starts, no restart is spent and the mode stays.
    const struct
    {
        const char* button;
        const char* after;
    } cases[] = {
        {"RestartLevel", "0.1"},  {"LevelSelect", "0.1"},  {"Hint", "0.1"},
        {"RestartLevel", "0.45"}, {"LevelSelect", "0.45"}, {"Hint", "0.45"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.button) + " after " + c.after + " s");
        TempFolder dir;
        FlowRun run(dir.Path() / "data");
        run.Run(WinLevelZero + "wait " + c.after + "\ntap-object " + c.button +
                    "\nwait-idle\nwait 1\nwait-idle\n",
                0);
        EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
        EXPECT_EQ(run.Events("win").size(), 1u);
        EXPECT_EQ(run.Analytics("quorlet.level.complete").size(), 1u);
        EXPECT_EQ(run.Levels(), (std::vector<std::string>{"0:play", "1:play"}));
        EXPECT_TRUE(run.Events("restart").empty()) << Dump(run.Events("restart"));
        EXPECT_TRUE(run.Events("hint").empty()) << Dump(run.Events("hint"));
        EXPECT_FALSE(run.List().ScrollEnabled());
        EXPECT_EQ(run.List().SelectedLevel(), 1);
        const Core::Game::LevelPack saved = run.Saved();
        EXPECT_EQ(saved.Levels().at(0).WinCount(), 1);
        EXPECT_EQ(saved.Levels().at(0).MovesBestScore(), 1);
        EXPECT_EQ(saved.AdCount(), 2);
    }
}

TEST(FlowScene, TheCompletionEventTakesThePlayTimeWhenTheWinArrives)
{
    TempFolder dir;
    FlowRun run(dir.Path() / "data");
    run.Run(WinLevelZero + "wait-idle\n", 0);
    const auto wins = run.Events("win");
    const auto complete = run.Analytics("quorlet.level.complete");
    ASSERT_EQ(wins.size(), 1u);
    ASSERT_EQ(complete.size(), 1u);
    // The board's counter ran from the level's start; the win entry is written in the frame the
    // win arrives, which starts one frame before that frame's time is counted.
    ASSERT_FALSE(run.Events("level").empty());
    EXPECT_NEAR(complete[0]["values"]["level.timeElapsed"].get<double>(),
                wins[0]["time"].get<double>() - run.Events("level").front()["time"].get<double>() +
                    1.0 / 60.0,
                1.5 / 60.0);
}

TEST(FlowScene, TheLevelSelectButtonInTheListOpensNoLockedLevel)
{
    // In the list at level 1, still locked, the level-select button says so and stays there.
    TempFolder dir;
    FlowRun bands(dir.Path() / "probe");
    bands.Run("wait-idle\n");
    const auto& levels = bands.List().LevelBounds().Levels;
    ASSERT_GE(levels.size(), 2u);
    const double dy = (levels[1].Centre() - levels[0].Centre()) * 100.0;

    FlowRun run(dir.Path() / "data");
    run.Run("wait-idle\ntap-object LevelSelect\nwait-idle\ndrag-list " + std::to_string(dy) + " " +
                std::to_string(std::max(0.3, dy / 240.0)) +
                "\nwait-idle\ntap-object LevelSelect\nwait-idle\n",
            0);
    EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
    EXPECT_EQ(run.Tips(View::Control::TipTexts::LockedLevel).size(), 1u);
    EXPECT_EQ(run.Levels(), (std::vector<std::string>{"0:play", "0:list"}));
    EXPECT_TRUE(run.List().ScrollEnabled());
    EXPECT_EQ(run.List().SelectedLevel(), 1);
    EXPECT_FALSE(run.List().LevelState(1)->BoardEnabled());
}

TEST(FlowScene, ALevelEnteredFromTheListLeavesNoOtherBoardBuilt)
{
    // From level 3 the list is dragged down to level 0, past boards it builds on the way, and
    // level 0 is entered. Level 0's board is small, so the camera comes in close and a board two
    // or three entries further on would be in view under it: none of them is left built.
    TempFolder dir;
    FlowRun bands(dir.Path() / "probe");
    bands.Run("wait-idle\n");
    const auto& levels = bands.List().LevelBounds().Levels;
    ASSERT_GE(levels.size(), 4u);
    const double dy = (levels[0].Centre() - levels[3].Centre()) * 100.0;

    FlowRun run(dir.Path() / "data");
    run.Run("wait-idle\ntap-object LevelSelect\nwait-idle\ndrag-list " + std::to_string(dy) + " " +
                std::to_string(std::max(0.3, -dy / 240.0)) +
                "\nwait-idle\ntap-object LevelSelect\nwait-idle\n",
            3);
    EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
    EXPECT_EQ(run.Levels(), (std::vector<std::string>{"3:play", "3:list", "0:play"}));
    ASSERT_FALSE(run.List().ScrollEnabled());
    for (int level = 1; level < static_cast<int>(levels.size()); ++level)
    {
        const auto* state = run.List().LevelState(level);
        EXPECT_TRUE(state == nullptr || !state->GetSaveState().Started)
            << "level " << level << "'s board is still built";
    }
}

TEST(FlowScene, TheLastLevelsWinSaysEveryLevelIsDoneOnce)
{
    TempFolder dir;
    const fs::path assets = AssetsWithPack(dir, PlainLastLevel);
    FlowRun run(dir.Path() / "data", assets);
    run.Run("wait-idle\nswipe-node 2 0 Right\nwait-idle\nswipe-node 2 0 Right\nwait-idle\nwait 3\n", 1);
    EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
    ASSERT_EQ(run.Events("win").size(), 1u);
    EXPECT_EQ(run.Tips(View::Control::TipTexts::AllLevelsDone).size(), 1u) << Dump(run.Events("tip"));
    EXPECT_EQ(run.Levels(), (std::vector<std::string>{"1:play", "1:play"})) << "the last level starts again";

    // Winning the level before the last shows nothing of the kind.
    FlowRun earlier(dir.Path() / "other", assets);
    earlier.Run("wait-idle\nswipe-node 2 0 Right\nwait-idle\nswipe-node 2 0 Right\nwait-idle\n", 0);
    ASSERT_EQ(earlier.Events("win").size(), 1u);
    EXPECT_TRUE(earlier.Tips(View::Control::TipTexts::AllLevelsDone).empty());
}

TEST(FlowScene, ALastLevelWonWhenBuiltWinsOnceAndThenWaitsAtRest)
{
    // Level 0 won moves on to level 1, the last, whose board is won as it is built: its win plays
    // once, the flow comes back to it, and there it rests, won, for a minute of idling.
    TempFolder dir;
    FlowRun run(dir.Path() / "data", AssetsWithPack(dir, WonLastLevel));
    run.Run(
        "wait-idle\nswipe-node 2 0 Right\nwait-idle\nswipe-node 2 0 Right\nwait-idle\nwait 60\nwait-idle\n",
        0);
    EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
    std::vector<int> won;
    for (const json& w : run.Events("win"))
        won.push_back(w["level"].get<int>());
    EXPECT_EQ(won, (std::vector<int>{0, 1}));
    ASSERT_EQ(run.Events("end").size(), 1u);
    EXPECT_GT(run.Events("end")[0]["time"].get<double>(), 60.0) << "a minute idled";
    const auto complete = run.Analytics("quorlet.level.complete");
    ASSERT_EQ(complete.size(), 2u);
    EXPECT_EQ(complete[1]["values"]["level.name"], "Home Already") << "named though no move won it";
    EXPECT_EQ(run.Levels(), (std::vector<std::string>{"0:play", "1:play", "1:play"}));
    View::Game::PuzzleState* last = run.List().LevelState(1);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->HasPuzzle());
    EXPECT_TRUE(last->Win());
    EXPECT_TRUE(last->BoardEnabled());
    EXPECT_EQ(run.List().SelectedLevel(), 1);
}

TEST(FlowScene, ALevelOnlyTheSavedCopyHoldsIsNeverWipedByARestart)
{
    // The saved copy comes from a longer pack: its third level has no shipped layout to restart
    // from. A restart there is refused with a tip, spends no free restart, and leaves the level
    // as the player left it, so the next launch opens it with its board.
    TempFolder dir;
    const fs::path assets = AssetsWithPack(dir, PlainLastLevel);
    fs::create_directories(dir.Path() / "data");
    std::ofstream(dir.Path() / "data" / "SavedLevels.yaml")
        << "info:\n  title: Two\n  version: \"1\"\ncurrentLevel: 2\nlevels:\n"
           "- name: Warm-up\n  nodes: [[0, 0], [2, 0], [4, 0]]\n  arcs:\n  - parent: [0, 0]\n"
           "    direction: Right\n  startNode: [0, 0]\n  finalNode: [4, 0]\n"
        << PlainLastLevel
        << "- name: Kept From Before\n  movesBestScore: 3\n  winCount: 2\n  timeElapsed: 40\n"
           "  nodes: [[0, 0], [2, 0], [4, 0], [4, 2]]\n  arcs:\n  - parent: [0, 0]\n"
           "    direction: Right\n  startNode: [0, 0]\n  finalNode: [4, 2]\n"
           "adCount: 2\nlockMaxLevel: 2\n";
    {
        FlowRun first(dir.Path() / "data", assets);
        first.Run(
            "wait-idle\nswipe-node 2 0 Right\nwait-idle\nwait 0.5\ntap-object RestartLevel\nwait-idle\n");
        EXPECT_TRUE(first.Events("error").empty()) << Dump(first.Events("error"));
        EXPECT_EQ(first.Levels(), std::vector<std::string>{"2:play"});
        EXPECT_TRUE(first.Events("restart").empty()) << Dump(first.Events("restart"));
        EXPECT_EQ(first.Tips(View::Control::TipTexts::CannotRestart).size(), 1u) << Dump(first.Events("tip"));
        for (const json& e : first.Events("log"))
            EXPECT_NE(e["level"], "error") << e.dump();
        const Core::Game::LevelPack saved = first.Saved();
        ASSERT_EQ(saved.Levels().size(), 3u);
        const Core::Game::Level& kept = saved.Levels()[2];
        EXPECT_EQ(kept.Name(), "Kept From Before");
        EXPECT_EQ(kept.Nodes().size(), 4u);
        EXPECT_EQ(kept.StartPull(), Core::Data::Direction::Right) << "the pull made before the restart";
        EXPECT_EQ(kept.MovesBestScore(), 3);
        EXPECT_EQ(kept.WinCount(), 2);
        EXPECT_GE(kept.TimeElapsed(), 40.0);
        EXPECT_EQ(saved.AdCount(), 2) << "no free restart spent";
        View::Game::PuzzleState* state = first.List().LevelState(2);
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->HasPuzzle());
        EXPECT_FALSE(state->LevelState().Nodes().empty()) << "the board stays";
    }

    FlowRun second(dir.Path() / "data", assets);
    second.Run("wait-idle\n");
    for (const json& e : second.Events("log"))
        EXPECT_NE(e["level"], "error") << e.dump();
    EXPECT_EQ(second.Levels(), std::vector<std::string>{"2:play"});
    View::Game::PuzzleState* reopened = second.List().LevelState(2);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->BoardEnabled());
    EXPECT_EQ(reopened->LevelState().Nodes().size(), 4u);
}

// The win card of level 0 makes way for level 1: it has gone before any node of the new board
// moves in, and the tutorial hand of level 1 is never drawn while the card is up; with full and
// with reduced motion, the next level still starts half a second after the win.
TEST(FlowScene, TheWinCardHasGoneBeforeTheNextBoardFliesInAndTheHandWaitsForIt)
{
    for (const bool reduced : {false, true})
    {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        TempFolder dir;
        FlowRun run(dir.Path());
        struct Seen
        {
            int CardFrames = 0;
            bool Parked = false;
            int ArrivingUnderCard = 0;
            int ArrivingFrames = 0;
            int HandOverCard = 0;
            int HandFrames = 0;
        } seen;
        run.EveryFrame(
            [&seen](engine::Engine& e)
            {
                const auto* card = View::Control::WinMoment::Find(e.GetScene());
                const bool cardUp = card != nullptr && card->Shown();
                seen.CardFrames += cardUp;
                ScrollView* list = ScrollView::Find(e.GetScene());
                View::Game::PuzzleState* next = list != nullptr ? list->LevelState(1) : nullptr;
                if (next == nullptr || next->Spawner() == nullptr) return;
                // The next board is parked while the win plays, then built for play: every part
                // of it transparent, until its wave-in brings the colours back (flying in, or
                // fading in where it stands with reduced motion).
                if (!next->BoardEnabled())
                {
                    seen.Parked = true;
                    return;
                }
                if (!seen.Parked) return;
                bool seenOnScreen = false;
                for (const auto& [pos, view] : next->Spawner()->NodeMap())
                    for (const engine::Renderer* part : view->GetComponentsInChildren<engine::Renderer>())
                        seenOnScreen = seenOnScreen || (part->IsActiveAndEnabled() && part->MaterialAlpha() &&
                                                        *part->MaterialAlpha() > 0.0f);
                seen.ArrivingFrames += seenOnScreen;
                seen.ArrivingUnderCard += seenOnScreen && cardUp;
                if (auto* hand = next->GetComponentInChildren<View::Game::CursorSwipe>(true))
                    if (auto* sprite = hand->GetComponent<engine::SpriteRenderer>();
                        sprite != nullptr && sprite->IsActiveAndEnabled() && sprite->SpriteColor.a > 0.0f)
                    {
                        ++seen.HandFrames;
                        seen.HandOverCard += cardUp;
                    }
            });
        run.GameSceneRun::Run(WinLevelZero + "wait-idle\nwait 3\n", {.Level = 0, .ReducedMotion = reduced});
        EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
        const auto wins = run.Events("win");
        const auto levels = run.Events("level");
        ASSERT_EQ(wins.size(), 1u);
        ASSERT_EQ(run.Levels(), (std::vector<std::string>{"0:play", "1:play"}));
        EXPECT_NEAR(levels[1]["time"].get<double>() - wins[0]["time"].get<double>(),
                    ScrollView::WinStartDelay, 0.02);
        EXPECT_GT(seen.CardFrames, 15) << "the card is up long enough to be seen";
        EXPECT_GT(seen.ArrivingFrames, 0);
        EXPECT_EQ(seen.ArrivingUnderCard, 0);
        EXPECT_GT(seen.HandFrames, 0) << "the hand teaches level 1 once the card has gone";
        EXPECT_EQ(seen.HandOverCard, 0);
    }
}

} // namespace

TEST(FlowScene, TheListMakesPuzzleObjectsOnlyNearTheLevelInView)
{
    // A long pack: the start makes the puzzle object of the level in play alone, and a drag
    // through the list makes the levels it passes and lets go of those it has left behind,
    // while the levels beside the one in view have their boards.
    TempFolder dir;
    std::string levels;
    for (int i = 0; i < 150; ++i)
        levels += PlainLastLevel;
    FlowRun run(dir.Path() / "data", AssetsWithPack(dir, levels));
    const auto live = [&run]
    {
        std::vector<int> made;
        for (int level = 0; level < Core::Game::Levels::LevelCount(); ++level)
            if (run.List().LiveObject(level) != nullptr) made.push_back(level);
        return made;
    };
    run.Run("wait-idle\n", 0);
    EXPECT_EQ(Core::Game::Levels::LevelCount(), 151);
    EXPECT_EQ(live(), std::vector<int>{0});

    std::string drags = "wait-idle\ntap-object LevelSelect\nwait-idle\n";
    for (int i = 0; i < 8; ++i)
        drags += "drag-list 600 0.3\nwait 0.3\n";
    run.Run(drags + "wait-idle\n", 0);
    EXPECT_TRUE(run.Events("error").empty()) << Dump(run.Events("error"));
    const int selected = run.List().SelectedLevel();
    EXPECT_GE(selected, 8) << "the drags went a long way down the list";
    for (int n : {selected - 1, selected + 1})
    {
        View::Game::PuzzleState* state = run.List().LiveState(n);
        ASSERT_NE(state, nullptr) << "level " << n;
        EXPECT_TRUE(state->GetSaveState().Started) << "level " << n << " has its board";
    }
    const std::vector<int> made = live();
    EXPECT_LE(made.size(), 8u) << "levels left behind are let go";
    for (int level : made)
        EXPECT_LE(std::abs(level - selected), 3) << "level " << level << " is far from " << selected;
}
