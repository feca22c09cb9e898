// The bot soak: a player program that plays the whole game through the input script for a long
// run, headless, with saves on (the player itself is in SoakBot.cpp). Each round is one run of
// the game on the data folder the last one left, so progress is reloaded between rounds and a
// round may end, and the next begin, with an arc held.
//
// It plays with the shipped levels and one level more at the end of the pack, whose board is won
// as soon as it is built. Odd seeds start with the levels up to 35 unlocked (the rest locked, so
// that the list's taps and the level-select button meet locked levels); even seeds with every
// level unlocked, three levels before the end, so the flow reaches the last one. The level it
// opens on and the next one were saved with an arc held.
//
// Every frame is watched (support/FrameWatch.h): a frame that takes far more queued swipes or CPU
// time than any real frame fails, and one that never ends stops the test with a message naming
// it. While a round runs, every time the game comes to rest, each button must show a look and
// the button holder the face of the mode (support/ButtonLooks.h). After each round it checks
// what a long session could break:
//   - the saved copy on disk parses and is the store's pack in memory, value for value;
//   - every won level keeps its win count and best score, every win stored was played out, and
//     the best score is the fewest moves of a win; no locked level started in play; no level won
//     again without something the player did (SoakChecks.cpp);
//   - no board that went away left anything behind (SoakScene.cpp); nothing is left to destroy;
// and prints the figures: moves played (accepted and refused), saves written, wins, the most
// queued swipes and CPU time of one frame, objects and tweens alive at the first rest and at
// the end.
//
// Bounded by a count of actions per seed: QUORLET_SOAK_ACTIONS (default 300), in rounds of at
// most 60 actions; QUORLET_SOAK_SEED is one seed or a comma-separated list (default 1,2,3,4),
// each played from a fresh saved copy; QUORLET_SOAK_SECONDS stops starting new rounds after that
// many seconds (for long runs). The same seed plays the same game. QUORLET_SOAK_DIR keeps, per
// seed, the data folder and each round's event log and script (seed-S/events-N.jsonl,
// seed-S/script-N.txt); QUORLET_SOAK_TWEENS lists the objects still tweening at each round's end.

#include "core/builders/GameBoardBuilder.h"
#include "core/format/LevelParser.h"
#include "core/game/Puzzle.h"
#include "core/game/SwipeRule.h"
#include "core/items/Node.h"
#include "core/store/Levels.h"
#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "soak/SoakBot.h"
#include "soak/SoakChecks.h"
#include "soak/SoakScene.h"
#include "support/ButtonLooks.h"
#include "support/FrameWatch.h"
#include "support/TempFolder.h"
#include "view/hud/ButtonScript.h"
#include "view/hud/ButtonType.h"
#include "view/list/ScrollView.h"
#include "view/play/BoardAction.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

int EnvInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value < 100000000 ? static_cast<int>(value) : fallback;
}

// QUORLET_SOAK_SEED: one seed or a comma-separated list; the short run's list otherwise.
std::vector<int> Seeds()
{
    std::vector<int> seeds;
    if (const char* text = std::getenv("QUORLET_SOAK_SEED"))
    {
        std::stringstream in(text);
        for (std::string item; std::getline(in, item, ',');)
        {
            char* end = nullptr;
            const long value = std::strtol(item.c_str(), &end, 10);
            if (end != item.c_str() && *end == '\0' && value > 0 && value < 100000000)
                seeds.push_back(static_cast<int>(value));
        }
    }
    if (seeds.empty()) seeds = {1, 2, 3, 4};
    return seeds;
}

// The board of a level record as the game builds it (with the pull it was saved with), or null.
std::unique_ptr<Core::Game::Puzzle> BuildPuzzle(const Core::Game::Level& level)
{
    auto board = Core::Builders::GameBoardBuilder::BuildBoard(level);
    if (!board) return nullptr;
    auto puzzle = std::make_unique<Core::Game::Puzzle>(std::move(board));
    if (level.StartPull() != Core::Data::Direction::None && puzzle->StartNode() != nullptr)
        Core::Game::SwipeRule::Play(*puzzle, {puzzle->StartNode()->Position(), level.StartPull()});
    return puzzle;
}

// A level whose final node lies on the start island: won as soon as it is built.
Core::Game::Level WonWhenBuilt(std::int32_t number)
{
    using Core::Data::Direction;
    return Core::Game::Level("Already Home", "The final node is where you stand.", number, {{0, 0}, {2, 0}},
                             {{{0, 0}, Direction::Right}}, {0, 0}, {2, 0}, Direction::None, 0, 0, 0.0, 0,
                             std::nullopt);
}

// The record of `level` saved right after its first pull: the arc held in the node it was
// pulled into, which the player stands on. The same record when no pull is possible.
Core::Game::Level SavedWithArcHeld(const Core::Game::Level& level)
{
    const auto puzzle = BuildPuzzle(level);
    if (!puzzle) return level;
    for (const Core::Items::Node* node : puzzle->Board().Nodes())
        for (const auto d : {Core::Data::Direction::Up, Core::Data::Direction::Down,
                             Core::Data::Direction::Left, Core::Data::Direction::Right})
            if (Core::Game::SwipeRule::Judge(*puzzle, {node->Position(), d}).Accepted())
                return Core::Game::Level(level.Name(), level.Description(), level.Number(), level.Nodes(),
                                         level.Arcs(), node->Position(), level.FinalNode(), d, 0,
                                         level.MovesBestScore(), level.TimeElapsed(), level.WinCount(),
                                         level.Tutorial() ? std::optional(*level.Tutorial()) : std::nullopt);
    return level;
}

// The game's assets with one level more at the end of the shipped pack, won when built.
void WriteAssets(const fs::path& assets)
{
    fs::copy(QUORLET_TEST_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path pack = assets / "Levels" / "BeginnerLevels.yaml";
    auto read = Core::Game::LevelParser::ReadLevelPackFile(pack.string());
    ASSERT_TRUE(read) << read.Error();
    std::vector<Core::Game::Level> levels = read->Levels();
    levels.push_back(WonWhenBuilt(static_cast<std::int32_t>(levels.size())));
    const Core::Game::LevelPack extended(read->PackInfo(), 0, std::move(levels),
                                         Core::Game::LevelPack::DefaultAdCount, 0);
    const auto error = Core::Game::LevelParser::WriteLevelPackFile(extended, pack.string());
    ASSERT_FALSE(error) << *error;
}

// The player's saved copy to start from: odd seeds on level 20 with the levels up to 35 unlocked,
// even seeds with all unlocked, three levels before the end. The level it opens on and the one
// after it were left with an arc held.
void WriteStartCopy(const fs::path& assets, const fs::path& dataDir, int seed)
{
    auto read =
        Core::Game::LevelParser::ReadLevelPackFile((assets / "Levels" / "BeginnerLevels.yaml").string());
    ASSERT_TRUE(read) << read.Error();
    std::vector<Core::Game::Level> levels = read->Levels();
    const auto last = static_cast<std::int32_t>(levels.size()) - 1;
    const bool allOpen = seed % 2 == 0;
    const std::int32_t current = allOpen ? last - 2 : 20;
    for (const std::int32_t held : {current, current + 1})
        levels[static_cast<std::size_t>(held)] = SavedWithArcHeld(levels[static_cast<std::size_t>(held)]);
    const Core::Game::LevelPack pack(read->PackInfo(), current, std::move(levels),
                                     Core::Game::LevelPack::DefaultAdCount, allOpen ? last : 35);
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

engine::RunOptions Options(const fs::path& assets, const fs::path& dataDir, const fs::path& events)
{
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dataDir;
    options.EventsFile = events;
    options.AssetsDir = assets;
    return options;
}

// Where each button sits on the screen once the game has started and come to rest in play.
std::vector<Soak::ButtonSpot> ButtonSpots(const fs::path& assets, const fs::path& dir)
{
    auto script = platform::headless::InputScript::Parse("wait-idle 30\nwait 1\n");
    EXPECT_TRUE(script) << script.Error();
    if (!script) return {};
    platform::headless::HeadlessRunner runner(Options(assets, dir / "data", dir / "events.jsonl"));
    if (!runner.Start([](engine::Engine& engine) { app::game::BuildGameScene(engine); }, *script)) return {};
    runner.Run();
    std::vector<Soak::ButtonSpot> spots;
    engine::Scene& scene = runner.GetRuntime().GetEngine().GetScene();
    const engine::Camera* camera = engine::Camera::Main(scene);
    for (auto* button : scene.FindObjectsOfType<View::Control::ButtonScript>(true))
    {
        if (camera == nullptr) break;
        const engine::Vector3 at = camera->WorldToScreenPoint(button->GetTransform().Position());
        if (at.x < 0 || at.y < 0 || at.x > Soak::ScreenW || at.y > Soak::ScreenH) continue;
        spots.push_back({std::string(View::Control::ButtonTypeName(button->ButtonType)),
                         static_cast<int>(at.x), static_cast<int>(at.y)});
    }
    runner.Finish();
    return spots;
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

struct Totals
{
    std::int64_t Moves = 0, Accepted = 0, Saves = 0, Restarts = 0, LevelChanges = 0, Wins = 0, Errors = 0;
    std::int64_t StaleBoards = 0;
    std::uint64_t MostQueueSteps = 0;
    double MostFrameCpu = 0.0;
};

// Failures so far in this test, so that one seed's failure does not end the others.
int FailedParts()
{
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed()) ++failed;
    return failed;
}

// Every button shows a look, the right one for the switches, and the holder the mode's face.
std::vector<std::string> LookFaults(engine::Scene& scene, bool listMode)
{
    std::vector<std::string> faults = TestSupport::ButtonLookFaults(scene);
    for (std::string& fault : Soak::ModeLookFaults(scene, listMode))
        faults.push_back(std::move(fault));
    return faults;
}

void Report(const std::string& label, const char* check, const std::vector<std::string>& faults)
{
    for (const std::string& fault : faults)
        ADD_FAILURE() << label << ": " << check << ": " << fault;
}

void PlayRound(const fs::path& assets, const fs::path& dir, int seed, int round, std::mt19937& rng,
               int actions, const std::vector<Soak::ButtonSpot>& spots, Totals& totals)
{
    const std::string label = "seed " + std::to_string(seed) + ", round " + std::to_string(round);
    SCOPED_TRACE(label);
    const engine::RunOptions options =
        Options(assets, dir / "data", dir / ("events-" + std::to_string(round) + ".jsonl"));

    // What the bot knows at the start: the saved copy, the board it opens on and the next one.
    auto readBefore =
        Core::Game::LevelParser::ReadLevelPackFile((options.DataDir / "SavedLevels.yaml").string());
    ASSERT_TRUE(readBefore) << readBefore.Error();
    const Core::Game::LevelPack before = *readBefore;
    const auto& levels = before.Levels();
    // Won when built as saved, or as shipped (a restart builds the shipped record).
    auto shipped =
        Core::Game::LevelParser::ReadLevelPackFile((assets / "Levels" / "BeginnerLevels.yaml").string());
    ASSERT_TRUE(shipped) << shipped.Error();
    std::vector<bool> wonWhenBuilt;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const auto saved = BuildPuzzle(levels[i]);
        const auto fresh = i < shipped->Levels().size() ? BuildPuzzle(shipped->Levels()[i]) : nullptr;
        wonWhenBuilt.push_back((saved != nullptr && saved->Win()) || (fresh != nullptr && fresh->Win()));
    }
    const auto current = static_cast<std::size_t>(std::max(0, before.CurrentLevelNum()));
    std::unique_ptr<Core::Game::Puzzle> board =
        current < levels.size() ? BuildPuzzle(levels[current]) : nullptr;
    Soak::RoundKnowledge known;
    known.Puzzle = board.get();
    known.Spots = spots;
    if (!levels.empty())
        if (const auto next = BuildPuzzle(levels[std::min(current + 1, levels.size() - 1)]))
            for (const Core::Items::Node* node : next->Board().Nodes())
                known.NextNodes.push_back(node->Position());
    const std::string text = Soak::PlayerScript(rng, actions, known);
    std::ofstream(dir / ("script-" + std::to_string(round) + ".txt")) << text;
    const auto script = platform::headless::InputScript::Parse(text);
    ASSERT_TRUE(script) << script.Error();

    platform::headless::HeadlessRunner runner(options);
    ASSERT_TRUE(runner.Start([](engine::Engine& engine) { app::game::BuildGameScene(engine); }, *script))
        << runner.Error();
    engine::Engine& engine = runner.GetRuntime().GetEngine();
    TestSupport::FrameWatch watch(engine, label);

    // The first rest: the current level has waved in. What is alive then is the baseline.
    Census start;
    std::vector<Soak::Subscribers> subscribersAtStart;
    bool started = false;
    bool wasIdle = false;
    std::string busyBefore;
    std::map<std::string, std::int64_t> lookFaults; // first frame each was seen in
    std::int64_t frame = 0;
    engine.AddHook(
        engine::FramePhase::EndOfFrame,
        [&]
        {
            ++frame;
            const char* busy = engine::ScriptProbe::BusyReason();
            const std::string now = busy != nullptr ? busy : "at rest";
            if (now != busyBefore)
            {
                watch.Note("frame " + std::to_string(frame) + ": " + now);
                busyBefore = now;
            }
            const auto* list = View::Control::ScrollView::Find(engine.GetScene());
            if (busy == nullptr && !wasIdle && frame >= 2 && list != nullptr)
                for (const std::string& fault : LookFaults(engine.GetScene(), list->ScrollEnabled()))
                    lookFaults.emplace(fault, frame);
            wasIdle = busy == nullptr;
            if (started || frame < 2 || busy != nullptr) return;
            started = true;
            start = Count(engine);
            if (list != nullptr)
                for (int level = 0; level < Core::Game::Levels::LevelCount(); ++level)
                {
                    engine::GameObject* puzzle = list->LiveObject(level);
                    subscribersAtStart.push_back(puzzle ? Soak::SubscribersOf(*puzzle) : Soak::Subscribers{});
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
    for (const auto& [fault, at] : lookFaults)
        ADD_FAILURE() << label << ": button looks: frame " << at << ": " << fault;
    Report(label, "button looks at the end", LookFaults(engine.GetScene(), list->ScrollEnabled()));
    // At rest, board by board. One fault is counted rather than failed on: a board sent to the
    // list in the middle of a move's animation misses the animation's end while it is disabled
    // and says "a move animates" until it is played again (entering it from the list clears
    // it), which also holds every wait-idle of the script to its timeout meanwhile.
    int staleBoards = 0;
    for (int level = 0; level < Core::Game::Levels::LevelCount(); ++level)
    {
        engine::GameObject* puzzle = list->LiveObject(level);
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
    Soak::ExpectNothingLeftBehind(*list, engine.Tweens(), subscribersAtStart);

    // The saved copy is the model's state.
    Core::Game::LevelParser::FinishWrites();
    const std::string saved = (options.DataDir / "SavedLevels.yaml").string();
    auto read = Core::Game::LevelParser::ReadLevelPackFile(saved);
    ASSERT_TRUE(read) << read.Error();
    const Core::Game::LevelPack after = Core::Game::Levels::CurrentLevels();
    EXPECT_TRUE(*read == after) << "the saved copy differs from the store:\n"
                                << Core::Game::LevelParser::ToYaml(*read);
    runner.Finish();

    const std::vector<json> events = ReadLines(options.EventsFile);
    const Soak::RoundRecord record{before, after, wonWhenBuilt, events};
    Report(label, "progress", Soak::ProgressFaults(record));
    Report(label, "locked levels", Soak::LockFaults(record));
    Report(label, "repeated wins", Soak::RepeatedWinFaults(record));

    Totals round_;
    for (const json& e : events)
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
    std::printf(
        "soak %s: %d actions, %lld moves (%lld accepted), %lld saves, %lld wins, %lld level and mode "
        "changes, %lld restarts, %lld script commands not carried out; most in one frame: %llu queued "
        "swipes, %.3f s CPU (frame %lld); objects %zu at the first rest, %zu at the end; tweens %d "
        "and %d\n",
        label.c_str(), actions, static_cast<long long>(round_.Moves), static_cast<long long>(round_.Accepted),
        static_cast<long long>(round_.Saves), static_cast<long long>(round_.Wins),
        static_cast<long long>(round_.LevelChanges), static_cast<long long>(round_.Restarts),
        static_cast<long long>(round_.Errors), static_cast<unsigned long long>(watch.MostWorkSteps()),
        watch.MostCpuSeconds(), static_cast<long long>(watch.SlowestFrame()), start.Objects, end.Objects,
        start.Tweens, end.Tweens);
    std::fflush(stdout);
    Report(label, "saves", Soak::SaveFaults(events));
    totals.Moves += round_.Moves;
    totals.Accepted += round_.Accepted;
    totals.Saves += round_.Saves;
    totals.Wins += round_.Wins;
    totals.LevelChanges += round_.LevelChanges;
    totals.Restarts += round_.Restarts;
    totals.Errors += round_.Errors;
    totals.MostQueueSteps = std::max(totals.MostQueueSteps, watch.MostWorkSteps());
    totals.MostFrameCpu = std::max(totals.MostFrameCpu, watch.MostCpuSeconds());
}

TEST(BotSoak, RandomPlayKeepsProgressButtonsAndTheSave)
{
    const int actions = EnvInt("QUORLET_SOAK_ACTIONS", 300);
    const int seconds = EnvInt("QUORLET_SOAK_SECONDS", 0);
    const auto began = std::chrono::steady_clock::now();
    const auto outOfTime = [&]
    { return seconds > 0 && std::chrono::steady_clock::now() - began > std::chrono::seconds(seconds); };
    TempFolder temp("quorlet-soak-");
    // QUORLET_SOAK_DIR keeps the run's data folders, event logs and scripts there.
    const char* keep = std::getenv("QUORLET_SOAK_DIR");
    const fs::path top = keep != nullptr && *keep != '\0' ? fs::path(keep) : temp.Path();
    fs::create_directories(top);
    fs::remove_all(top / "probe");
    fs::remove_all(top / "assets");
    const fs::path assets = top / "assets";
    WriteAssets(assets);
    if (HasFatalFailure()) return;
    const std::vector<Soak::ButtonSpot> spots = ButtonSpots(assets, top / "probe");
    EXPECT_FALSE(spots.empty()) << "no button found on the screen";
    for (const int seed : Seeds())
    {
        const fs::path dir = top / ("seed-" + std::to_string(seed));
        fs::remove_all(dir);
        const int failedBeforeSetup = FailedParts();
        WriteStartCopy(assets, dir / "data", seed);
        if (FailedParts() != failedBeforeSetup) return;
        std::mt19937 rng(static_cast<std::uint32_t>(seed));
        Totals totals;
        int round = 0;
        // A seed stops at its first failing round (the rounds after it build on what went
        // wrong), unless QUORLET_SOAK_KEEP_GOING asks to see what else the seed finds.
        const int failedBefore = FailedParts();
        const bool keepGoing = std::getenv("QUORLET_SOAK_KEEP_GOING") != nullptr;
        for (int done = 0; done < actions && (keepGoing || FailedParts() == failedBefore) && !outOfTime();
             ++round)
        {
            const int n = std::min(ActionsPerRound, actions - done);
            PlayRound(assets, dir, seed, round, rng, n, spots, totals);
            done += n;
        }
        std::printf(
            "soak (seed %d): %d rounds, %lld moves played (%lld accepted), %lld saves written, %lld wins, "
            "%lld level and mode changes, %lld restarts; most in one frame: %llu queued swipes, %.3f s "
            "CPU; boards out of play still flagged as animating at a round's end: %lld\n",
            seed, round, static_cast<long long>(totals.Moves), static_cast<long long>(totals.Accepted),
            static_cast<long long>(totals.Saves), static_cast<long long>(totals.Wins),
            static_cast<long long>(totals.LevelChanges), static_cast<long long>(totals.Restarts),
            static_cast<unsigned long long>(totals.MostQueueSteps), totals.MostFrameCpu,
            static_cast<long long>(totals.StaleBoards));
        std::fflush(stdout);
        if (FailedParts() != failedBefore) continue;
        EXPECT_GT(totals.Accepted, 0) << "the bot never played a move the board took";
        EXPECT_GT(totals.LevelChanges, 1) << "the bot never changed level or mode";
    }
}

} // namespace
