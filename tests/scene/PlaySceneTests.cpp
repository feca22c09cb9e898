// Boards played in the game scene on the headless runner, through the real pointer,
// gesture recogniser and ray cast: input scripts swipe nodes (swipe-node) and wait for the game
// to come to rest (wait-idle), and the tests read what a player would notice: the moves in the
// event log, the sounds, the win, and the saved file.

#include "core/format/LevelParser.h"
#include "core/game/Puzzle.h"
#include "core/records/Level.h"
#include "core/records/LevelPack.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptProbe.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/TempFolder.h"
#include "view/board/ArcView.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleSpawner.h"
#include "view/play/BoardAction.h"
#include "view/play/CursorSwipe.h"
#include "view/play/CursorView.h"
#include "view/play/HintImages.h"
#include "view/play/PuzzleState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;
using platform::headless::HeadlessRunner;
using platform::headless::InputScript;
using TestSupport::TempFolder;
using View::Game::BoardAction;
using View::Game::PuzzleState;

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

// One headless run of the game scene opened on `level` (as `quorlet --level N` opens it), with
// its data folder in `dir`. The board in play is found in the first frame, when the level list
// has built it.
class PlayRun
{
public:
    PlayRun(const TempFolder& dir, int level, const std::string& script) : _runner(Options(dir))
    {
        auto parsed = InputScript::Parse(script);
        EXPECT_TRUE(parsed) << parsed.Error();
        EXPECT_TRUE(_runner.Start([level](engine::Engine& e)
                                  { app::game::BuildGameScene(e, {.Level = level}); },
                                  parsed ? *parsed : InputScript{}))
            << _runner.Error();
        OnEveryFrame(
            [this, level]
            {
                if (State != nullptr) return;
                for (PuzzleState* state : Scene().FindObjectsOfType<PuzzleState>())
                    if (state->BoardEnabled() && state->HasPuzzle() && state->CurrentLevel == level)
                    {
                        State = state;
                        Action = state->GetComponent<BoardAction>();
                        Action->PuzzleWin.Subscribe([this](int won) { Wins.push_back(won); });
                    }
            });
    }

    static engine::RunOptions Options(const TempFolder& dir)
    {
        engine::RunOptions options;
        options.RunMode = engine::RunOptions::Mode::Headless;
        options.DataDir = dir.Path() / "data";
        options.AssetsDir = QUORLET_TEST_ASSETS_DIR;
        return options;
    }

    void OnEveryFrame(std::function<void()> step)
    {
        Scene().CreateGameObject("Test").AddComponent<EveryFrame>(std::move(step));
    }

    void Run() { _runner.Run(); }

    engine::Scene& Scene() { return _runner.GetRuntime().GetEngine().GetScene(); }
    engine::TweenManager& Tweens() { return _runner.GetRuntime().GetEngine().Tweens(); }
    engine::Application& App() { return _runner.GetRuntime().App(); }
    double Now() { return _runner.GetRuntime().GetEngine().GetTime().Elapsed(); }

    std::vector<json> Events(const std::string& type) const
    {
        std::vector<json> out;
        for (const json& e : const_cast<HeadlessRunner&>(_runner).GetRuntime().App().Events().Entries())
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    std::vector<std::string> Sounds() const
    {
        std::vector<std::string> out;
        for (const json& e : Events("sound"))
            out.push_back(e["clip"].get<std::string>());
        return out;
    }
    std::size_t Count(const std::string& clip) const
    {
        const auto sounds = Sounds();
        return static_cast<std::size_t>(std::count(sounds.begin(), sounds.end(), clip));
    }

    PuzzleState* State = nullptr;
    BoardAction* Action = nullptr;
    std::vector<int> Wins;

private:
    HeadlessRunner _runner;
};

// The player's saved copy of the pack, read back with the game's own reader.
Core::Game::LevelPack SavedPack(const TempFolder& dir)
{
    auto read =
        Core::Game::LevelParser::ReadLevelPackFile((dir.Path() / "data" / "SavedLevels.yaml").string());
    EXPECT_TRUE(read) << read.Error();
    return read ? *read : Core::Game::LevelPack{};
}

std::string Describe(const std::vector<json>& entries)
{
    return json(entries).dump();
}

std::size_t IndexOf(const std::vector<std::string>& sounds, const std::string& clip, std::size_t from = 0)
{
    for (std::size_t i = from; i < sounds.size(); ++i)
        if (sounds[i] == clip) return i;
    return sounds.size();
}

TEST(PlayScene, TheFirstTutorialPlayedToItsWin)
{
    // Level 0, "First Steps": O---O   O. The tutorial asks for (2,0) Right twice: the pull of the
    // arc behind (2,0), then its push onto the gap to the final node (4,0).
    TempFolder dir;
    PlayRun run(dir, 0,
                "wait-idle\n"
                "swipe-node 2 0 Right\n"
                "wait-idle\n"
                "swipe-node 2 0 Right\n"
                "wait-idle\n");
    run.Run();

    EXPECT_TRUE(run.Events("error").empty()) << Describe(run.Events("error"));
    const auto moves = run.Events("move");
    ASSERT_EQ(moves.size(), 2u) << Describe(moves);
    EXPECT_EQ(moves[0]["kind"], "pull");
    EXPECT_EQ(moves[1]["kind"], "push");
    for (const json& m : moves)
    {
        EXPECT_EQ(m["accepted"], true);
        EXPECT_EQ(m["x"], 2);
        EXPECT_EQ(m["y"], 0);
        EXPECT_EQ(m["direction"], "Right");
        EXPECT_EQ(m["feedback"], "none");
    }

    // The pull's and the push's sounds (an arc of length 2), then the win, the nodes leaving and
    // the board's end, in that order.
    const auto sounds = run.Sounds();
    const std::size_t pull = IndexOf(sounds, "MovePullMid");
    const std::size_t push = IndexOf(sounds, "MovePushMid", pull);
    const std::size_t win = IndexOf(sounds, "WinBoard", push);
    const std::size_t end = IndexOf(sounds, "GameEnd", win);
    EXPECT_LT(pull, sounds.size()) << json(sounds).dump();
    EXPECT_LT(push, sounds.size()) << json(sounds).dump();
    EXPECT_LT(win, sounds.size()) << json(sounds).dump();
    EXPECT_LT(end, sounds.size()) << json(sounds).dump();
    EXPECT_EQ(run.Count("WinBoard"), 1u);
    EXPECT_EQ(run.Count("NodeLeave"), 3u) << "each of the three nodes leaves with its sound";
    EXPECT_EQ(run.Count("InvalidRotate") + run.Count("NodeRotate90"), 0u);

    EXPECT_EQ(run.Wins, std::vector<int>{0}) << "PuzzleWin(0), once";
    const auto wins = run.Events("win");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0]["level"], 0);
    EXPECT_EQ(wins[0]["moves"], 1);
    EXPECT_EQ(wins[0]["best"], 1);

    // The win is in the saved file: one win, best score 1, the level entered is the current one.
    const auto saves = run.Events("save");
    ASSERT_FALSE(saves.empty());
    for (const json& s : saves)
        EXPECT_EQ(s["ok"], true) << s.dump();
    const Core::Game::LevelPack saved = SavedPack(dir);
    ASSERT_FALSE(saved.Levels().empty());
    EXPECT_EQ(saved.Levels()[0].WinCount(), 1);
    EXPECT_EQ(saved.Levels()[0].MovesBestScore(), 1);
    EXPECT_GE(saved.CurrentLevelNum(), 0);
}

TEST(PlayScene, AWrongTutorialSwipeIsIgnoredWithoutAnyFeedback)
{
    // Level 0 expects (2,0) Right. The right node the wrong way, and another node, do nothing.
    TempFolder dir;
    PlayRun run(dir, 0,
                "wait-idle\n"
                "swipe-node 2 0 Left\n"
                "wait-idle\n"
                "swipe-node 0 0 Right\n"
                "wait-idle\n");
    run.Run();

    const auto moves = run.Events("move");
    ASSERT_EQ(moves.size(), 2u) << Describe(moves);
    for (const json& m : moves)
    {
        EXPECT_EQ(m["accepted"], false);
        EXPECT_EQ(m["reason"], "tutorial");
        EXPECT_EQ(m["feedback"], "none");
    }
    EXPECT_EQ(run.Count("InvalidRotate") + run.Count("NodeRotate90"), 0u) << "no sound";
    EXPECT_EQ(run.Count("MovePullMid"), 0u);
    ASSERT_NE(run.State, nullptr);
    EXPECT_FALSE(run.State->IsPulled());
    EXPECT_EQ(run.State->NumMoves(), 0);
    EXPECT_EQ(run.Action->NumActions(), 0) << "counted nowhere";
    EXPECT_EQ(run.State->TutorialNum(), 0) << "the hint still asks for the first swipe";
}

TEST(PlayScene, RefusedSwipesShakeOrRollWithTheirSounds)
{
    // Level 2, "Pick a Side" (no tutorial): nodes (0,0) (1,0) (3,0) and the final (3,2); arcs
    // (0,0)-(1,0) and (1,0)-(3,0).
    const struct
    {
        const char* what;
        const char* before; // swipes played first
        const char* swipe;
        const char* kind;
        const char* reason;
        const char* feedback;
        const char* clip;
    } cases[] = {
        {"no arc behind, arcs on the axis", "", "0 0 Right", "pull", "no-arc", "shake", "InvalidRotate"},
        {"no arcs on the swipe's axis", "", "3 0 Up", "pull", "no-arc", "roll", "NodeRotate90"},
        {"an arc off the island", "", "3 2 Up", "pull", "no-arc", "roll", "NodeRotate90"},
        {"no push from the pull node", "swipe-node 1 0 Left\nwait-idle\n", "1 0 Up", "push", "no-field",
         "shake", "InvalidRotate"},
        {"a push from off the island", "swipe-node 1 0 Left\nwait-idle\n", "3 0 Up", "push", "not-island",
         "roll", "NodeRotate90"},
        {"a push onto a field of another length", "swipe-node 1 0 Left\nwait-idle\n", "0 0 Up", "push",
         "no-field", "roll", "NodeRotate90"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        PlayRun run(dir, 2,
                    std::string("wait-idle\n") + c.before + "swipe-node " + c.swipe + "\nwait-idle\n");
        run.Run();
        const auto moves = run.Events("move");
        ASSERT_FALSE(moves.empty());
        const json& last = moves.back();
        EXPECT_EQ(last["accepted"], false) << last.dump();
        EXPECT_EQ(last["kind"], c.kind) << last.dump();
        EXPECT_EQ(last["reason"], c.reason) << last.dump();
        EXPECT_EQ(last["feedback"], c.feedback) << last.dump();
        EXPECT_EQ(run.Count(c.clip), 1u) << json(run.Sounds()).dump();
        EXPECT_EQ(run.State->NumMoves(), 0) << "the counter does not change";
        EXPECT_TRUE(run.Events("error").empty()) << Describe(run.Events("error"));
    }
}

TEST(PlayScene, QuickSwipesWaitTwoDeepAndAThirdIsDropped)
{
    // While the pull of (1,0) animates (a quarter turn of 0.275 s), three quick swipes arrive:
    // the first two are played one after the other as each animation ends, the third is lost.
    TempFolder dir;
    PlayRun run(dir, 2,
                "wait-idle\n"
                "swipe-node 1 0 Left 0.05\n"
                "swipe-node 1 0 Up 0.05\n"
                "swipe-node 0 0 Down 0.05\n"
                "swipe-node 0 0 Up 0.05\n"
                "wait-idle\n");
    std::size_t mostQueued = 0;
    run.OnEveryFrame(
        [&]
        {
            if (run.Action != nullptr) mostQueued = std::max(mostQueued, run.Action->QueuedCount());
        });
    run.Run();

    const auto moves = run.Events("move");
    ASSERT_EQ(moves.size(), 4u) << Describe(moves);
    EXPECT_EQ(mostQueued, 2u);
    EXPECT_EQ(moves[0]["accepted"], true);
    EXPECT_EQ(moves[0]["kind"], "pull");
    // The third quick swipe is dropped when it arrives, before the queued two are played.
    EXPECT_EQ(moves[1]["reason"], "queue-full");
    EXPECT_EQ(moves[1]["feedback"], "none");
    EXPECT_EQ(moves[1]["x"], 0);
    EXPECT_EQ(moves[1]["direction"], "Up");
    EXPECT_EQ(moves[2]["x"], 1);
    EXPECT_EQ(moves[2]["direction"], "Up");
    EXPECT_EQ(moves[2]["feedback"], "shake");
    EXPECT_EQ(moves[3]["x"], 0);
    EXPECT_EQ(moves[3]["direction"], "Down");
    EXPECT_EQ(moves[3]["feedback"], "roll");
    EXPECT_EQ(run.Count("InvalidRotate"), 1u);
    EXPECT_EQ(run.Count("NodeRotate90"), 1u);
    EXPECT_EQ(run.Action->QueuedCount(), 0u);
    EXPECT_FALSE(run.Action->ViewUpdating());
}

// When `level` starts in a game on a fresh data folder: the game reads its levels over its
// first frames, so a script that swipes while the first board waves in counts from there.
double LevelStartTime(int level)
{
    TempFolder dir;
    PlayRun probe(dir, level, "wait-idle\n");
    probe.Run();
    const auto levels = probe.Events("level");
    EXPECT_FALSE(levels.empty());
    return levels.empty() ? 0.0 : levels.front()["time"].get<double>();
}

TEST(PlayScene, ARestartInTheMiddleOfAMoveLeavesACleanBoard)
{
    // The pull of (1,0) starts; in the middle of its animation (and with a swipe queued behind
    // it) the level restarts. The old board's completions must not touch the new board: under
    // the address sanitiser a completion that reached a freed arc or node ends the test.
    TempFolder dir;
    PlayRun run(dir, 2,
                "wait-idle\n"
                "swipe-node 1 0 Left 0.05\n"
                "swipe-node 1 0 Up 0.05\n"
                "wait 0.1\n"
                "wait-idle\n"
                "swipe-node 1 0 Left\n"
                "wait-idle\n");
    bool restarted = false;
    double restartedAt = 0.0;
    std::uint64_t oldGeneration = 0;
    run.OnEveryFrame(
        [&]
        {
            if (!restarted && run.Action != nullptr && run.Action->ViewUpdating() &&
                run.Action->QueuedCount() == 1)
            {
                restarted = true;
                restartedAt = run.Now();
                oldGeneration = run.State->Generation();
                run.State->RestartLevel(0);
            }
        });
    run.Run();

    ASSERT_TRUE(restarted);
    EXPECT_GT(run.State->Generation(), oldGeneration);
    EXPECT_TRUE(run.Events("error").empty()) << Describe(run.Events("error"));
    const auto moves = run.Events("move");
    // The first pull, then (after the restart) the later pull on the new board; the swipe
    // queued on the old board is not played.
    ASSERT_EQ(moves.size(), 2u) << Describe(moves);
    EXPECT_EQ(moves[1]["direction"], "Left");
    EXPECT_EQ(moves[1]["accepted"], true);
    EXPECT_TRUE(run.State->IsPulled());
    ASSERT_NE(run.State->PulledArcView, nullptr);
    EXPECT_EQ(run.State->NumMoves(), 0);
    // The held arc hangs under the new board's node, not a node of the board sent away.
    View::Items::NodeView* node = run.State->NodeViewAt({1, 0});
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(run.State->PulledArcView->GetTransform().IsChildOf(*node->Body()));

    // The restart does not set the play time back: the time saved with the later pull is the
    // time since the board was first built, at the level's start.
    const double pulledAt = moves[1]["time"].get<double>();
    const double saved = SavedPack(dir).Levels().at(2).TimeElapsed();
    EXPECT_GT(pulledAt, restartedAt);
    ASSERT_FALSE(run.Events("level").empty());
    EXPECT_NEAR(saved, pulledAt - run.Events("level").front()["time"].get<double>(), 3.0 / 60.0);
}

TEST(PlayScene, ARestartWhileAPushedArcTravelsLeavesACleanBoard)
{
    // Level 3, "Mind the Gap": the second push carries the arc from (0,0) over (1,0) to (3,0).
    // The level restarts as the arc sets off: its arrival on the old board (a push sound, a
    // roll, a view update) must not reach the new board, nor the model that board had.
    TempFolder dir;
    PlayRun run(dir, 3,
                "wait-idle\n"
                "swipe-node 1 0 Down\n"
                "wait-idle\n"
                "swipe-node 1 0 Right\n"
                "wait-idle\n"
                "swipe-node 0 0 Down\n"
                "wait-idle\n"
                "swipe-node 3 0 Right\n"
                "wait-idle\n"
                "swipe-node 1 0 Down\n"
                "wait-idle\n");
    bool restarted = false;
    std::size_t pushSoundsAtRestart = 0;
    run.OnEveryFrame(
        [&]
        {
            if (!restarted && run.State != nullptr && run.State->NumMoves() == 2 &&
                run.Action->ViewUpdating())
            {
                restarted = true;
                pushSoundsAtRestart =
                    run.Count("MovePushHigh") + run.Count("MovePushMid") + run.Count("MovePushLow");
                run.State->RestartLevel(0);
            }
        });
    run.Run();

    ASSERT_TRUE(restarted);
    EXPECT_TRUE(run.Events("error").empty()) << Describe(run.Events("error"));
    EXPECT_EQ(run.Count("MovePushHigh") + run.Count("MovePushMid") + run.Count("MovePushLow"),
              pushSoundsAtRestart)
        << "the arc of the board sent away never lands";
    const auto moves = run.Events("move");
    ASSERT_EQ(moves.size(), 5u) << Describe(moves);
    EXPECT_EQ(moves[4]["accepted"], true) << "the new board plays from its start";
    EXPECT_EQ(moves[4]["kind"], "pull");
    EXPECT_EQ(run.State->NumMoves(), 0);
    EXPECT_TRUE(run.State->IsPulled());
    EXPECT_FALSE(run.Action->ViewUpdating());
}

TEST(PlayScene, SwipesMadeWhileTheBoardWavesInPlayInOrderOnceItHasLanded)
{
    // Both swipes arrive while the nodes still wave in: they wait, and when the last node has
    // landed the first plays, then the second when the first one's animation ends.
    TempFolder dir;
    PlayRun run(dir, 2,
                "at " + std::to_string(LevelStartTime(2) + 0.1) +
                    "\n"
                    "swipe-node 1 0 Left 0.05\n"
                    "swipe-node 1 0 Up 0.05\n"
                    "wait-idle\n");
    bool queuedDuringSpawn = false;
    run.OnEveryFrame(
        [&]
        {
            if (run.State == nullptr) return;
            const auto* spawner = run.State->Spawner();
            if (!spawner->FinishedSpawn && run.Action->QueuedCount() == 2) queuedDuringSpawn = true;
        });
    run.Run();
    EXPECT_TRUE(queuedDuringSpawn);
    const auto moves = run.Events("move");
    ASSERT_EQ(moves.size(), 2u) << Describe(moves);
    EXPECT_EQ(moves[0]["direction"], "Left");
    EXPECT_EQ(moves[0]["accepted"], true);
    EXPECT_EQ(moves[1]["direction"], "Up");
    EXPECT_EQ(moves[1]["feedback"], "shake");
    EXPECT_TRUE(run.Events("error").empty()) << Describe(run.Events("error"));
}

TEST(PlayScene, ASubscriberThatThrowsDoesNotCutAMoveShort)
{
    // One more listener of the level snapshots fails on every move: it is logged and skipped,
    // the move animates to its end and the snapshot is still saved.
    TempFolder dir;
    PlayRun run(dir, 2,
                "wait-idle\n"
                "swipe-node 1 0 Left\n"
                "wait-idle\n");
    bool subscribed = false;
    run.OnEveryFrame(
        [&]
        {
            if (subscribed || run.State == nullptr) return;
            subscribed = true;
            run.State->LevelStateChanged.Subscribe([](const Core::Game::Level&, bool)
                                                   { throw std::runtime_error("a listener fails"); });
        });
    run.Run();
    EXPECT_TRUE(run.Events("error").empty()) << Describe(run.Events("error"));
    bool logged = false;
    for (const json& e : run.Events("log"))
        logged = logged || e["message"].get<std::string>().find("action通知异常-->") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(run.State->IsPulled());
    EXPECT_FALSE(run.Action->ViewUpdating()) << "the pull's animation ended";
    EXPECT_EQ(SavedPack(dir).Levels().at(2).StartPull(), Core::Data::Direction::Left);
}

TEST(PlayScene, AReopenedBoardHoldsTheArcOfItsSnapshot)
{
    // A pull is saved with the arc held; the next start of the game rebuilds the board with the
    // arc pulled again into the same node, and the push that follows is played on it.
    TempFolder dir;
    {
        PlayRun first(dir, 2,
                      "wait-idle\n"
                      "swipe-node 1 0 Left\n"
                      "wait-idle\n");
        first.Run();
        ASSERT_TRUE(first.State->IsPulled());
    }
    const Core::Game::Level saved = SavedPack(dir).Levels().at(2);
    EXPECT_EQ(saved.StartPull(), Core::Data::Direction::Left);
    EXPECT_EQ(saved.StartNode(), Core::Data::Point(1, 0));

    PlayRun second(dir, 2,
                   "wait-idle\n"
                   "swipe-node 1 0 Right\n"
                   "wait-idle\n");
    std::optional<bool> heldAtStart;
    second.OnEveryFrame(
        [&]
        {
            if (!heldAtStart && second.State != nullptr)
            {
                heldAtStart = second.State->IsPulled();
                EXPECT_EQ(second.State->PullPosition(), Core::Data::Point(1, 0));
                EXPECT_EQ(second.State->NumMoves(), 0);
            }
        });
    second.Run();
    ASSERT_TRUE(heldAtStart.has_value());
    EXPECT_TRUE(*heldAtStart) << "the arc is held again when the board is built";
    const auto moves = second.Events("move");
    ASSERT_EQ(moves.size(), 1u) << Describe(moves);
    EXPECT_EQ(moves[0]["kind"], "push");
    EXPECT_EQ(moves[0]["accepted"], true);
    EXPECT_FALSE(second.State->IsPulled());
    EXPECT_EQ(second.State->NumMoves(), 1);
    EXPECT_EQ(SavedPack(dir).Levels().at(2).Moves(), 1);
}

TEST(PlayScene, ASavedPullTheBoardRefusesStartsTheLevelWithNothingHeld)
{
    // The saved copy says an arc was pulled at (1,0) upwards, but nothing lies below (1,0): the
    // board starts idle, with a warning, and plays on normally.
    TempFolder dir;
    {
        PlayRun first(dir, 2, "wait-idle\nswipe-node 1 0 Left\nwait-idle\n");
        first.Run();
    }
    const auto path = dir.Path() / "data" / "SavedLevels.yaml";
    std::string text;
    {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = text.find("startPull: Left");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, std::string("startPull: Left").size(), "startPull: Up");
    {
        std::ofstream out(path, std::ios::trunc);
        out << text;
    }

    PlayRun second(dir, 2, "wait-idle\nswipe-node 1 0 Left\nwait-idle\n");
    std::optional<bool> heldAtStart;
    second.OnEveryFrame(
        [&]
        {
            if (!heldAtStart && second.State != nullptr) heldAtStart = second.State->IsPulled();
        });
    second.Run();
    ASSERT_TRUE(heldAtStart.has_value());
    EXPECT_FALSE(*heldAtStart);
    bool warned = false;
    for (const json& e : second.Events("log"))
        warned = warned || e["message"].get<std::string>().find("the level starts with nothing held") !=
                               std::string::npos;
    EXPECT_TRUE(warned);
    const auto moves = second.Events("move");
    ASSERT_EQ(moves.size(), 1u) << Describe(moves);
    EXPECT_EQ(moves[0]["kind"], "pull");
    EXPECT_EQ(moves[0]["accepted"], true);
}

TEST(PlayScene, TheBoardsPointersAreTheGamesOwnPictures)
{
    // The mouse cursor is the ring, the pressed ring while the button is held; the tutorial hand
    // is a picture with see-through parts; the board's particle copy is there, switched off.
    TempFolder dir;
    PlayRun run(dir, 0,
                "wait 0.5\n"
                "down mouse 100 100\n"
                "wait 0.1\n"
                "quit\n");
    run.Scene().CreateGameObject("Cursor").AddComponent<View::Game::CursorView>();
    std::vector<const engine::Texture*> cursors;
    run.OnEveryFrame(
        [&]
        {
            const engine::Texture* now = run.App().GetCursor().Image().get();
            if (now != nullptr && (cursors.empty() || cursors.back() != now)) cursors.push_back(now);
        });
    run.Run();
    const std::vector<const engine::Texture*> expected = {View::Game::HintImages::Cursor().get(),
                                                          View::Game::HintImages::CursorHot().get()};
    EXPECT_EQ(cursors, expected);
    EXPECT_EQ(run.App().GetCursor().Hotspot(), engine::Vector2(24.0f, 24.0f));

    const auto hand = View::Game::HintImages::TutorialHand();
    ASSERT_EQ(hand->Width, 128);
    int opaque = 0, clear = 0;
    for (std::size_t i = 3; i < hand->Rgba.size(); i += 4)
    {
        opaque += hand->Rgba[i] == 255;
        clear += hand->Rgba[i] == 0;
    }
    EXPECT_GT(opaque, 128 * 128 / 10) << "a hand, not a speck";
    EXPECT_GT(clear, 128 * 128 / 2) << "around the hand the picture is see-through";
    engine::GameObject* hint = run.Scene().Find("CursorSwipe");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<engine::SpriteRenderer>()->Picture, hand);

    engine::GameObject* particles = run.Scene().Find("Particles");
    ASSERT_NE(particles, nullptr);
    ASSERT_NE(particles->GetComponent<engine::ParticleEmitter>(), nullptr);
    EXPECT_FALSE(particles->GetComponent<engine::ParticleEmitter>()->EmissionEnabled);
}

// A finger driven from inside the run, for swipes the script's node swipe cannot make: it
// presses, moves a step every frame and lifts, through the real input queue.
struct Finger
{
    std::vector<engine::PointerEvent> Events;
    std::size_t Next = 0;

    void Swipe(engine::Vector2 from, engine::Vector2 to, int steps = 8)
    {
        const auto add = [this](engine::PointerPhase phase, engine::Vector2 at)
        {
            engine::PointerEvent e;
            e.Id = 1;
            e.Phase = phase;
            e.Position = at;
            Events.push_back(e);
        };
        add(engine::PointerPhase::Down, from);
        for (int i = 1; i <= steps; ++i)
            add(engine::PointerPhase::Move,
                from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        add(engine::PointerPhase::Up, to);
    }
    bool Done() const { return Next >= Events.size(); }
    void Step(engine::Input& input)
    {
        if (!Done()) input.PushPointer(Events[Next++]);
    }
};

TEST(PlayScene, SwipesJudgedByTheirDirectionAndTheNodeUnderThemAsTheyGoOnTheBoard)
{
    // Level 2: a diagonal swipe over (1,0) does nothing; a swipe from off the board (the
    // screen's left edge) to the right that ends over (1,0) acts on (1,0): it pulls the arc
    // behind it, the one from (0,0).
    const float cm = 160.0f / 2.54f;
    const struct
    {
        const char* what;
        engine::Vector2 fromOffset; // from the node's screen position
        engine::Vector2 toOffset;
        bool offBoardStart;
        std::size_t moves;
    } cases[] = {
        {"diagonal", {0.0f, 0.0f}, {1.0f * cm, 1.0f * cm}, false, 0},
        {"from off the board onto the node", {0.0f, 0.0f}, {0.0f, 0.0f}, true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        PlayRun run(dir, 2, "wait-idle\nwait 3\nwait-idle\n");
        Finger finger;
        run.OnEveryFrame(
            [&]
            {
                if (run.State == nullptr || !engine::ScriptProbe::IsIdle()) return;
                if (finger.Events.empty())
                {
                    const auto node = engine::ScriptProbe::NodeScreenPosition(1, 0);
                    ASSERT_TRUE(node.has_value());
                    const engine::Vector2 from =
                        c.offBoardStart ? engine::Vector2{1.0f, node->y} : *node + c.fromOffset;
                    finger.Swipe(from, *node + c.toOffset);
                }
                finger.Step(run.App().GetInput());
            });
        run.Run();
        EXPECT_TRUE(finger.Done());
        const auto moves = run.Events("move");
        ASSERT_EQ(moves.size(), c.moves) << Describe(moves);
        if (c.moves == 1)
        {
            EXPECT_EQ(moves[0]["x"], 1);
            EXPECT_EQ(moves[0]["direction"], "Right");
            EXPECT_EQ(moves[0]["accepted"], true);
        }
    }
}

TEST(PlayScene, TheControllerRefusesALevelOutsideThePackAndKeepsItsBoard)
{
    // Init with the pack's level count warns and changes nothing; InitSaved on a started board
    // does nothing; NextLevel on the last level builds the last level again.
    TempFolder dir;
    // The shipped pack's last level.
    const int last =
        static_cast<int>(Core::Game::LevelParser::ReadLevelPackFile(std::string(QUORLET_TEST_ASSETS_DIR) +
                                                                    "/Levels/BeginnerLevels.yaml")
                             ->Levels()
                             .size()) -
        1;
    PlayRun run(dir, last, "wait-idle\n");
    bool checked = false;
    run.OnEveryFrame(
        [&]
        {
            if (checked || run.State == nullptr) return;
            checked = true;
            PuzzleState& state = *run.State;
            const std::uint64_t generation = state.Generation();
            const int count = state.Spawner()->LevelCount();
            ASSERT_EQ(count, last + 1);
            state.Init(count, 1.0f, 1.0f, false);
            EXPECT_EQ(state.Generation(), generation) << "the board shown stays";
            EXPECT_EQ(state.CurrentLevel, last);
            state.InitSaved();
            EXPECT_EQ(state.Generation(), generation);
            state.NextLevel(0.0f);
            EXPECT_EQ(state.CurrentLevel, last);
            EXPECT_GT(state.Generation(), generation) << "built again";
        });
    run.Run();
    ASSERT_TRUE(checked);
    bool warned = false;
    for (const json& e : run.Events("log"))
        warned = warned || e["message"] == "Requested level is outside of bounds, ignoring request";
    EXPECT_TRUE(warned);
}

TEST(PlayScene, ASwipeQueuedBehindTheWinningPushIsNeverPlayed)
{
    // Level 2 is won by pulling (3,0)'s arc in from the left and pushing it up to the final
    // node. A swipe made while the winning push animates waits, and is dropped with the board.
    TempFolder dir;
    PlayRun run(dir, 2,
                "wait-idle\n"
                "swipe-node 3 0 Right\n"
                "wait-idle\n"
                "swipe-node 3 0 Up 0.05\n"
                "swipe-node 0 0 Up 0.05\n"
                "wait-idle\n");
    run.Run();
    const auto moves = run.Events("move");
    ASSERT_EQ(moves.size(), 2u) << Describe(moves);
    EXPECT_EQ(run.Wins, std::vector<int>{2});
    EXPECT_EQ(run.Count("InvalidRotate") + run.Count("NodeRotate90"), 0u) << "no feedback for it either";
}

TEST(PlayScene, TheTutorialHandMovesOnToTheNextExpectedNode)
{
    // Level 1's tutorial: (2,0) Right twice, then (4,0) Right and (4,0) Up. After the first
    // pull and push the hand glides from (4,0), two grid steps of 2 further right.
    TempFolder dir;
    PlayRun run(dir, 1,
                "wait-idle\n"
                "swipe-node 2 0 Right\n"
                "wait-idle\n"
                "swipe-node 2 0 Right\n"
                "wait-idle\n"
                "wait 0.5\n");
    run.Run();
    ASSERT_NE(run.State, nullptr);
    EXPECT_EQ(run.State->TutorialMove(), Core::Data::PointDir({4, 0}, Core::Data::Direction::Right));
    View::Game::CursorSwipe* hand = nullptr;
    for (View::Game::CursorSwipe* c : run.Scene().FindObjectsOfType<View::Game::CursorSwipe>())
        if (c->GetTransform().Parent() == &run.State->GetTransform()) hand = c;
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->Showing());
    const float x = hand->GetTransform().LocalPosition().x;
    EXPECT_GE(x, 8.0f - 1e-3f);
    EXPECT_LE(x, 8.0f + View::Game::CursorSwipe::MoveDistance + 1e-3f);
}

TEST(PlayScene, ABoardAlreadyWonWhenItIsBuiltEndsAfterItsBuildNotInsideIt)
{
    // A saved copy whose level 2 already joins the final node to the start island (an arc from
    // (3,0) up to it): building the board must not run the win while the board is being built;
    // the win comes once the build is over, and the level list moves on.
    TempFolder dir;
    {
        PlayRun first(dir, 2, "wait-idle\n");
        first.Run();
    }
    const auto path = dir.Path() / "data" / "SavedLevels.yaml";
    std::string text;
    {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The saved copy starts as the shipped text.
    const std::string arc = "  - parent: [1, 0]\n    direction: Right\n";
    const auto at = text.find(arc, text.find("Pick a Side"));
    ASSERT_NE(at, std::string::npos) << text;
    text.insert(at + arc.size(), "  - parent: [3, 0]\n    direction: Up\n");
    {
        std::ofstream out(path, std::ios::trunc);
        out << text;
    }

    PlayRun second(dir, 2, "wait-idle\nwait 2\nwait-idle\n");
    second.Run();
    EXPECT_TRUE(second.Events("error").empty()) << Describe(second.Events("error"));
    EXPECT_EQ(second.Wins, std::vector<int>{2});
    const auto wins = second.Events("win");
    ASSERT_EQ(wins.size(), 1u);
    // The board waves in for a second or so before its win.
    EXPECT_GT(wins[0]["time"].get<double>(), 0.5) << wins[0].dump();
}

TEST(PlayScene, TheTutorialHandLeavesWithItsBoard)
{
    // The board of a tutorial level is sent away while the hand shows: the hand fades out with
    // it instead of gliding on over an empty place.
    TempFolder dir;
    PlayRun run(dir, 1, "wait-idle\nwait 1\n");
    View::Game::CursorSwipe* hand = nullptr;
    bool sentAway = false;
    bool showingWhenSentAway = false;
    run.OnEveryFrame(
        [&]
        {
            if (sentAway || run.State == nullptr || !engine::ScriptProbe::IsIdle()) return;
            for (View::Game::CursorSwipe* c : run.Scene().FindObjectsOfType<View::Game::CursorSwipe>())
                if (c->GetTransform().Parent() == &run.State->GetTransform()) hand = c;
            if (hand == nullptr || !hand->Showing()) return;
            sentAway = true;
            showingWhenSentAway = true;
            run.State->DestroyBoard(false);
        });
    run.Run();
    ASSERT_TRUE(sentAway);
    EXPECT_TRUE(showingWhenSentAway);
    EXPECT_FALSE(hand->Showing());
    EXPECT_NEAR(hand->GetComponent<engine::SpriteRenderer>()->SpriteColor.a, 0.0f, 1e-6f);
}

} // namespace
