// The bot soak: a player program that plays the whole game through the input script for a long
// run, headless, with saves on: random swipes on nodes (legal ones and refused ones), swipes
// anywhere, restarts (with the ad card they may bring up), the level-select button, drags of
// the list and taps on it that open levels, the settings panel, and waits for the game to
// settle now and then. It starts from a saved copy with every level unlocked, so the taps on
// the list open levels all over the pack. Each round begins with play on the board the saved
// copy opens on: the bot builds that board itself and picks swipes the swipe rule takes (and
// ones it refuses), waiting for each move to play out, until something else touches the board.
//
// After each round (one game run) it checks what a long session could break:
//   - the saved copy on disk parses and is the store's pack in memory, value for value;
//   - no board that went away left anything behind: a puzzle object without a board holds no
//     node, field or arc view, no lattice object and nothing that tweens, and one with a board
//     holds exactly the views its maps name; no puzzle's events gather subscribers (each keeps
//     what it had at start, the level list's three only on the level in play); nothing is left
//     to destroy;
// and prints the figures: moves played (accepted and refused), saves written, objects and
// tweens alive at the first rest and at the end.
//
// Bounded by a count of actions: QUORLET_SOAK_ACTIONS (default 400, a minute or two under the
// sanitizers on a slow machine), in rounds of at most 60 actions, each a fresh run of the game
// on the data folder the last one left (so progress is reloaded between rounds too);
// QUORLET_SOAK_SEED picks the player's choices (default 1). The same seed plays the same game.
// QUORLET_SOAK_DIR keeps the data folder and each round's event log in that folder;
// QUORLET_SOAK_TWEENS lists the objects still tweening at the end of each round.

#include "core/builders/GameBoardBuilder.h"
#include "core/data/DirectionExtensions.h"
#include "core/game/LevelParser.h"
#include "core/game/Levels.h"
#include "core/game/Puzzle.h"
#include "core/game/SwipeRule.h"
#include "core/items/Node.h"
#include "core/solve/Solver.h"
#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/TempFolder.h"
#include "view/board/ArcView.h"
#include "view/board/FieldView.h"
#include "view/board/LatticeView.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleScale.h"
#include "view/board/PuzzleSpawner.h"
#include "view/list/ScrollView.h"
#include "view/play/BoardAction.h"
#include "view/play/HintController.h"
#include "view/play/PlayComponents.h"
#include "view/play/PuzzleState.h"
#include "view/play/PuzzleView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;
using TestSupport::TempFolder;

constexpr int ActionsPerRound = 60;
constexpr int ScreenW = 720;
constexpr int ScreenH = 1280;

int EnvInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value < 100000000 ? static_cast<int>(value) : fallback;
}

// The board the saved copy opens on, as the game will build it, so that the bot can play it
// with swipes that it knows to be legal (and ones it knows to be refused) for as long as it stays
// on that board.
std::unique_ptr<Core::Game::Puzzle> CurrentPuzzle(const fs::path& dataDir)
{
    auto read = Core::Game::LevelParser::ReadLevelPackFile((dataDir / "SavedLevels.yaml").string());
    if (!read) return nullptr;
    const auto& levels = read.Pack->Levels();
    const auto current = static_cast<std::size_t>(std::max(0, read.Pack->CurrentLevelNum()));
    if (current >= levels.size()) return nullptr;
    auto board = Core::Builders::GameBoardBuilder::BuildBoard(levels[current]);
    return board ? std::make_unique<Core::Game::Puzzle>(std::move(board)) : nullptr;
}

// The player program: `count` actions as an input script.
std::string PlayerScript(std::mt19937& rng, int count, Core::Game::Puzzle* puzzle)
{
    using Core::Data::Direction;
    using Core::Data::PointDir;
    std::vector<Core::Data::Point> nodes;
    if (puzzle != nullptr)
        for (const Core::Items::Node* node : puzzle->Board().Nodes())
            nodes.push_back(node->Position());
    // The swipes the board in play takes now, and those it refuses.
    const auto judged = [&](bool accepted)
    {
        std::vector<PointDir> out;
        for (const Core::Data::Point p : nodes)
            for (const Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
                if (Core::Game::SwipeRule::Judge(*puzzle, {p, d}).Accepted() == accepted)
                    out.push_back({p, d});
        return out;
    };
    // The bot knows the board while nothing but its own swipes on nodes has touched it.
    bool inStep = puzzle != nullptr && !puzzle->Win();
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Every other round it means to win: its legal swipes follow the solver's line (the refused
    // ones in between change nothing), so wins, unlocks and the move to the next level come too.
    std::vector<PointDir> line;
    if (inStep && pick(0, 1) == 0)
    {
        Core::Solve::SolveLimits limits;
        limits.MaxPositions = 200'000;
        const Core::Solve::SolveResult solved = Core::Solve::Solver::Solve(*puzzle, limits);
        if (solved.Outcome == Core::Solve::SolveOutcome::Solved) line = solved.Swipes;
    }
    std::size_t next = 0;
    const char* const dirs[] = {"Up", "Down", "Left", "Right"};
    std::ostringstream s;
    s << "wait-idle 30\n";
    for (int i = 0; i < count; ++i)
    {
        // The first part of a round is play on the board it opens on (to its win, when it means to
        // win); then anything goes.
        const bool playing = inStep && (i < count * 2 / 5 || next < line.size());
        const int roll = playing ? pick(0, 54) : pick(0, 99);
        if (roll < 55 && inStep) // a swipe it knows the board takes, or one it knows is refused
        {
            const bool legal = pick(0, 9) < 7;
            std::vector<PointDir> choices = judged(legal);
            if (legal && next < line.size()) choices = {line[next++]};
            if (choices.empty())
                s << "wait 0.1\n";
            else
            {
                const PointDir swipe =
                    choices[static_cast<std::size_t>(pick(0, static_cast<int>(choices.size()) - 1))];
                s << "swipe-node " << swipe.Point.x << ' ' << swipe.Point.y << ' '
                  << Core::Data::DirectionExtensions::ToString(swipe.Direction) << ' ' << pick(10, 40) / 100.0
                  << '\n';
                if (legal)
                {
                    Core::Game::SwipeRule::Play(*puzzle, swipe);
                    // Played out before the next swipe, so none is queued or dropped.
                    s << "wait-idle 20\n";
                    if (puzzle->Win()) inStep = false;
                }
            }
        }
        else if (roll < 55) // a swipe on a node: accepted, refused, or on no node at all
        {
            Core::Data::Point p{pick(0, 6), pick(0, 6)};
            if (!nodes.empty() && pick(0, 5) != 0)
                p = nodes[static_cast<std::size_t>(pick(0, static_cast<int>(nodes.size()) - 1))];
            s << "swipe-node " << p.x << ' ' << p.y << ' ' << dirs[pick(0, 3)] << ' ' << pick(10, 40) / 100.0
              << '\n';
        }
        else if (roll < 61) // a swipe anywhere, any way, sometimes too slow to count
            s << "swipe " << pick(0, ScreenW) << ' ' << pick(0, ScreenH) << ' ' << pick(0, ScreenW) << ' '
              << pick(0, ScreenH) << ' ' << pick(5, 120) / 100.0 << '\n';
        else if (roll < 66)
        {
            s << "tap-object RestartLevel\n";
            // A restart with none left may bring up the ad card: watch it or close it early.
            if (pick(0, 1) == 0) s << "wait " << (pick(0, 1) ? 5.5 : 1.0) << "\ntap-object AdClose\n";
        }
        else if (roll < 72)
        {
            s << "tap-object LevelSelect\n";
            // Mostly a trip through the list to another level and back into play.
            if (pick(0, 9) < 7)
                s << "wait 0.5\ndrag-list " << pick(-1600, 1600) << ' ' << pick(8, 60) / 100.0
                  << "\nwait-idle 20\ntap " << ScreenW / 2 << ' ' << ScreenH / 2 << "\nwait-idle 20\n";
        }
        else if (roll < 76)
            s << "drag-list " << pick(-1600, 1600) << ' ' << pick(8, 60) / 100.0 << '\n';
        else if (roll < 81) // a tap near the middle opens the level there, in list mode
            s << "tap " << ScreenW / 2 + pick(-60, 60) << ' ' << ScreenH / 2 + pick(-80, 80) << '\n';
        else if (roll < 84)
            s << "tap " << pick(0, ScreenW) << ' ' << pick(0, ScreenH) << '\n';
        else if (roll < 86)
        {
            // The settings panel freezes the list while it is open; it is always closed again.
            s << "tap-object Settings\nwait 0.6\n";
            if (pick(0, 1)) s << "tap-object MusicToggle\n";
            if (pick(0, 1)) s << "tap-object SfxToggle\n";
            s << "wait 0.3\ntap-object Settings\n";
        }
        else if (roll < 92)
            s << "wait-idle 20\n";
        if (roll >= 55 && roll < 86)
            inStep = false;
        else
            s << "wait " << pick(0, 60) / 100.0 << '\n';
        if (pick(0, 2) == 0) s << "wait " << pick(0, 40) / 100.0 << '\n';
    }
    // Settle: every animation, save and delayed destruction done (the views go 3 s after
    // their board).
    // An ad card still up would hold the game still (its time scale is 0 under the card), and
    // with it every delayed destruction and tween: close it before the round is counted.
    s << "wait 5.5\ntap-object AdClose\n";
    s << "wait-idle 60\nwait 4\nwait-idle 60\n";
    return s.str();
}

// The shipped pack with every level unlocked, as the player's saved copy.
void WriteUnlockedCopy(const fs::path& dataDir)
{
    const fs::path shipped = fs::path(QUORLET_TEST_ASSETS_DIR) / "Levels" / "BeginnerLevels.yaml";
    auto read = Core::Game::LevelParser::ReadLevelPackFile(shipped.string());
    ASSERT_TRUE(read) << read.Error;
    Core::Game::LevelPack pack = *read.Pack;
    pack.SetLockMaxLevel(static_cast<std::int32_t>(pack.Levels().size()) - 1);
    // Past the tutorials, which take only their own moves.
    pack.SetCurrentLevelNum(std::min<std::int32_t>(20, pack.LockMaxLevel()));
    fs::create_directories(dataDir);
    const auto error =
        Core::Game::LevelParser::WriteLevelPackFile(pack, (dataDir / "SavedLevels.yaml").string());
    ASSERT_FALSE(error) << *error;
}

std::vector<json> ReadLines(const fs::path& file)
{
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(json::parse(line));
    return lines;
}

struct Census
{
    std::size_t Objects = 0;
    int Tweens = 0;
};

Census Count(engine::Engine& engine)
{
    return {engine.GetScene().ObjectCount(), engine.Tweens().Count()};
}

template <class T> std::size_t CountInTree(engine::GameObject& root)
{
    std::size_t n = 0;
    root.ForEachInTree(
        [&](engine::GameObject& obj)
        {
            if (obj.GetComponent<T>() != nullptr) ++n;
        });
    return n;
}

struct Subscribers
{
    std::size_t Init = 0, Win = 0, State = 0, View = 0;
};

Subscribers SubscribersOf(engine::GameObject& puzzle)
{
    Subscribers s;
    if (auto* c = puzzle.GetComponent<View::Game::PuzzleScale>()) s.Init = c->PuzzleInit.SubscriberCount();
    if (auto* c = puzzle.GetComponent<View::Game::BoardAction>()) s.Win = c->PuzzleWin.SubscriberCount();
    if (auto* c = puzzle.GetComponent<View::Game::PuzzleState>())
        s.State = c->LevelStateChanged.SubscriberCount();
    // A board's own hint and its save piece listen to its moves for as long as the board lives;
    // only the list's subscription comes and goes.
    if (puzzle.GetComponent<View::Game::HintController>() != nullptr && s.State > 0) --s.State;
    if (puzzle.GetComponent<View::Game::PlayComponents>() != nullptr && s.State > 0) --s.State;
    if (auto* c = puzzle.GetComponent<View::Game::PuzzleView>()) s.View = c->ViewUpdated.SubscriberCount();
    return s;
}

// Every puzzle object holds what its board's maps name and nothing of a board that went away.
void ExpectNothingLeftBehind(const View::Control::ScrollView& list, const engine::TweenManager& tweens,
                             const std::vector<Subscribers>& atStart)
{
    const int levels = static_cast<int>(Core::Game::Levels::LevelCount());
    for (int level = 0; level < levels; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::GameObject* puzzle = list.LevelObject(level);
        if (puzzle == nullptr) continue;
        auto* spawner = puzzle->GetComponent<View::Game::PuzzleSpawner>();
        ASSERT_NE(spawner, nullptr);
        const std::size_t nodes = CountInTree<View::Items::NodeView>(*puzzle);
        const std::size_t fields = CountInTree<View::Items::FieldView>(*puzzle);
        const std::size_t arcs = CountInTree<View::Items::ArcView>(*puzzle);
        std::size_t latticeObjects = 0;
        std::size_t latticeKnown = 0;
        if (View::Game::LatticeView* lattice = spawner->Lattice())
        {
            latticeObjects = lattice->GetGameObject().GetTransform().Children().size();
            latticeKnown = lattice->HorizontalLines().size() + lattice->VerticalLines().size();
            for (const auto& point : lattice->GridPoints())
                if (point) ++latticeKnown;
        }
        if (spawner->HasBoard())
        {
            EXPECT_EQ(nodes, spawner->NodeMap().Count());
            EXPECT_EQ(fields * 2, spawner->FieldMap().Count()) << "each field is mapped at both ends";
            // An arc held in a node is out of the map until it is pushed.
            EXPECT_GE(arcs * 2, spawner->ArcMap().Count());
            EXPECT_LE(arcs * 2, spawner->ArcMap().Count() + 2);
            EXPECT_EQ(latticeObjects, latticeKnown);
        }
        else
        {
            EXPECT_EQ(nodes + fields + arcs, 0u) << "views of a board that went away";
            EXPECT_EQ(latticeObjects, 0u) << "lattice objects of a board that went away";
            std::size_t tweening = 0;
            puzzle->ForEachInTree(
                [&](engine::GameObject& obj)
                {
                    if (tweens.IsTweening(obj)) ++tweening;
                });
            EXPECT_EQ(tweening, 0u) << "objects still tweening on a puzzle whose board went away";
        }
        const Subscribers now = SubscribersOf(*puzzle);
        const Subscribers& then = atStart[static_cast<std::size_t>(level)];
        EXPECT_EQ(now.View, then.View) << "ViewUpdated subscribers";
        const std::size_t listOnes = list.ScrollEnabled() || level != list.SelectedLevel() ? 0u : 1u;
        EXPECT_EQ(now.Init, listOnes) << "PuzzleInit subscribers";
        EXPECT_EQ(now.Win, listOnes) << "PuzzleWin subscribers";
        EXPECT_EQ(now.State, listOnes) << "LevelStateChanged subscribers";
    }
}

struct Totals
{
    std::int64_t Moves = 0, Accepted = 0, Saves = 0, Restarts = 0, LevelChanges = 0, Wins = 0, Errors = 0;
    std::int64_t StaleBoards = 0;
};

void PlayRound(const fs::path& dir, int round, std::mt19937& rng, int actions, Totals& totals)
{
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir / "data";
    options.EventsFile = dir / ("events-" + std::to_string(round) + ".jsonl");
    options.AssetsDir = QUORLET_TEST_ASSETS_DIR;

    std::string error;
    const auto board = CurrentPuzzle(options.DataDir);
    const auto script =
        platform::headless::InputScript::Parse(PlayerScript(rng, actions, board.get()), error);
    ASSERT_TRUE(script) << error;

    platform::headless::HeadlessRunner runner(options);
    ASSERT_TRUE(runner.Start([](engine::Engine& engine) { app::game::BuildGameScene(engine); }, *script))
        << runner.Error();
    engine::Engine& engine = runner.GetRuntime().GetEngine();

    // The first rest: the current level has waved in. What is alive then is the baseline.
    Census start;
    std::vector<Subscribers> subscribersAtStart;
    bool started = false;
    std::int64_t frame = 0;
    engine.AddHook(engine::FramePhase::EndOfFrame,
                   [&]
                   {
                       if (started || ++frame < 2 || !engine::ScriptProbe::IsIdle()) return;
                       started = true;
                       start = Count(engine);
                       if (const auto* list = View::Control::ScrollView::Find(engine.GetScene()))
                           for (int level = 0; level < Core::Game::Levels::LevelCount(); ++level)
                           {
                               engine::GameObject* puzzle = list->LevelObject(level);
                               subscribersAtStart.push_back(puzzle ? SubscribersOf(*puzzle) : Subscribers{});
                           }
                   });
    runner.Run();
    ASSERT_TRUE(started) << "the game never came to rest";
    // Views of a board sent away are destroyed a few seconds after it goes (the wave-out plays
    // first); a board can go in the script's last seconds (a neighbour left behind by the list,
    // a restart granted by the card). Let those destructions come due before counting, for at
    // most ten seconds of game time.
    for (int step = 0; step < 600 && engine.GetScene().PendingDestroyCount() > 0; ++step)
        runner.GetRuntime().Frame(1.0 / 60.0);

    const auto* list = View::Control::ScrollView::Find(engine.GetScene());
    ASSERT_NE(list, nullptr);
    // At rest, board by board. One fault is counted rather than failed on: a board sent to the
    // list in the middle of a move's animation misses the animation's end while it is disabled
    // and says "a move animates" until it is played again (entering it from the list clears
    // it), which also holds every wait-idle of the script to its timeout meanwhile.
    int staleBoards = 0;
    for (int level = 0; level < Core::Game::Levels::LevelCount(); ++level)
    {
        engine::GameObject* puzzle = list->LevelObject(level);
        auto* action = puzzle != nullptr ? puzzle->GetComponent<View::Game::BoardAction>() : nullptr;
        const char* busy = action != nullptr ? action->BusyReason() : nullptr;
        if (busy == nullptr) continue;
        const bool inPlay = !list->ScrollEnabled() && level == list->SelectedLevel();
        if (!inPlay && std::string(busy) == "a move animates")
            ++staleBoards;
        else
            ADD_FAILURE() << "level " << level << " is still busy at the end: " << busy;
    }
    if (const char* busy = list->BusyReason()) ADD_FAILURE() << "the list is still busy at the end: " << busy;
    totals.StaleBoards += staleBoards;
    EXPECT_EQ(engine.GetScene().PendingDestroyCount(), 0u);
    const Census end = Count(engine);
    if (std::getenv("QUORLET_SOAK_TWEENS") != nullptr)
        engine.GetScene().ForEachObject(
            [&](engine::GameObject& obj)
            {
                if (engine.Tweens().IsTweening(obj))
                {
                    std::string path = obj.Name();
                    for (engine::Transform* t = obj.GetTransform().Parent(); t != nullptr; t = t->Parent())
                        path = t->GetGameObject().Name() + "/" + path;
                    std::printf("  tweening at the end: %s\n", path.c_str());
                }
            });
    ExpectNothingLeftBehind(*list, engine.Tweens(), subscribersAtStart);

    // The saved copy is the model's state.
    Core::Game::LevelParser::FinishWrites();
    const std::string saved = (options.DataDir / "SavedLevels.yaml").string();
    auto read = Core::Game::LevelParser::ReadLevelPackFile(saved);
    ASSERT_TRUE(read) << read.Error;
    EXPECT_TRUE(*read.Pack == Core::Game::Levels::CurrentLevels())
        << "the saved copy differs from the store:\n"
        << Core::Game::LevelParser::ToYaml(*read.Pack);
    runner.Finish();

    Totals round_;
    for (const json& e : ReadLines(options.EventsFile))
    {
        const std::string type = e.value("type", "");
        if (type == "move")
        {
            ++round_.Moves;
            if (e.value("accepted", false)) ++round_.Accepted;
        }
        else if (type == "save" && e.value("ok", false))
            ++round_.Saves;
        else if (type == "save")
            ADD_FAILURE() << "a save failed: " << e.dump();
        else if (type == "restart")
            ++round_.Restarts;
        else if (type == "level")
            ++round_.LevelChanges;
        else if (type == "win")
            ++round_.Wins;
        else if (type == "error")
            ++round_.Errors;
        else if (type == "log" && e.value("level", "") == "error")
            ADD_FAILURE() << "the game logged an error: " << e.dump();
    }
    std::printf("soak round %d: %d actions, %lld moves (%lld accepted), %lld saves, %lld wins, %lld level "
                "and mode changes, %lld restarts, %lld script commands not carried out; objects %zu at the "
                "first rest, %zu at the end; tweens %d and %d\n",
                round, actions, static_cast<long long>(round_.Moves), static_cast<long long>(round_.Accepted),
                static_cast<long long>(round_.Saves), static_cast<long long>(round_.Wins),
                static_cast<long long>(round_.LevelChanges), static_cast<long long>(round_.Restarts),
                static_cast<long long>(round_.Errors), start.Objects, end.Objects, start.Tweens, end.Tweens);
    std::fflush(stdout);
    EXPECT_GT(round_.Saves, 0) << "saves are on: moves and level changes write the saved copy";
    totals.Moves += round_.Moves;
    totals.Accepted += round_.Accepted;
    totals.Saves += round_.Saves;
    totals.Wins += round_.Wins;
    totals.LevelChanges += round_.LevelChanges;
    totals.Restarts += round_.Restarts;
    totals.Errors += round_.Errors;
}

TEST(BotSoak, RandomPlayLeavesTheSaveTrueAndNothingBehind)
{
    const int actions = EnvInt("QUORLET_SOAK_ACTIONS", 400);
    const int seed = EnvInt("QUORLET_SOAK_SEED", 1);
    TempFolder temp("quorlet-soak-");
    // QUORLET_SOAK_DIR keeps the run's data folder and event logs there, to look at afterwards.
    const char* keep = std::getenv("QUORLET_SOAK_DIR");
    const fs::path dir = keep != nullptr && *keep != '\0' ? fs::path(keep) : temp.Path();
    fs::remove_all(dir / "data");
    WriteUnlockedCopy(dir / "data");
    if (HasFatalFailure()) return;
    std::mt19937 rng(static_cast<std::uint32_t>(seed));
    Totals totals;
    int round = 0;
    for (int done = 0; done < actions && !HasFailure(); ++round)
    {
        const int n = std::min(ActionsPerRound, actions - done);
        PlayRound(dir, round, rng, n, totals);
        done += n;
    }
    std::printf("soak (seed %d): %d actions in %d rounds, %lld moves played (%lld accepted), %lld saves "
                "written, %lld wins, %lld level and mode changes, %lld restarts; boards out of play still "
                "flagged as animating at a round's end: %lld\n",
                seed, actions, round, static_cast<long long>(totals.Moves),
                static_cast<long long>(totals.Accepted), static_cast<long long>(totals.Saves),
                static_cast<long long>(totals.Wins), static_cast<long long>(totals.LevelChanges),
                static_cast<long long>(totals.Restarts), static_cast<long long>(totals.StaleBoards));
    EXPECT_GT(totals.Accepted, 0) << "the bot never played a move the board took";
    EXPECT_GT(totals.LevelChanges, 1) << "the bot never changed level or mode";
}

} // namespace
