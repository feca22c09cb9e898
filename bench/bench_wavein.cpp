// The board on screen: the largest board of the shipped pack waving in, on the headless
// engine, against the engine's bare frame, in one run:
//
//   bench_wavein [--runs N]
//
// The largest board is the level with the most nodes, fields and arcs together (the items the
// spawner makes a view for). It is spawned as the game does it: the designer's level scene
// (the puzzle object from the game's templates, its PuzzleSpawner and ItemPool, the tuning
// record, the camera), whose Start spawns the board and whose frames then wave it in until the
// spawner's FinishedSpawn turns true.
//
// Each run measures, as main-thread CPU time (CLOCK_THREAD_CPUTIME_ID):
//   bare        a runtime with an empty scene, frames 61 .. 180
//   spawn       the level scene's first frame: every Start, the board's views made
//   wave-in     the frames after it until the last node has waved in
//   on-screen   120 frames after that, the board standing still
// and the main thread's allocations per frame (operator new, and malloc where counted) of the
// wave-in and on-screen stretches. The figures printed are the medians over the runs, and the
// ratios of each stretch's frame to the bare frame of the same run.
//
// Frames run on the fixed clock of the headless platform (1/60 s), so every run plays the same
// frames.

#include "core/builders/GameBoardBuilder.h"
#include "core/format/LevelParser.h"
#include "core/game/GameBoard.h"
#include "engine/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RunOptions.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "level/LevelScene.h"
#include "support/AllocationCounter.h"
#include "support/NewRuntime.h"
#include "view/board/PuzzleSpawner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

constexpr double FrameTime = 1.0 / 60.0;
constexpr int WarmUpFrames = 60;
constexpr int BareFrames = 120;
constexpr int OnScreenFrames = 120;
// A wave-in that has not ended after this many frames is reported as a failure.
constexpr int MaxWaveInFrames = 60 * 30;

double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct LargestBoard
{
    int level = -1;
    std::size_t nodes = 0, fields = 0, arcs = 0;
    std::size_t Items() const { return nodes + fields + arcs; }
};

LargestBoard FindLargestBoard(const std::string& packFile)
{
    LargestBoard best;
    auto read = Core::Game::LevelParser::ReadLevelPackFile(packFile);
    if (!read) return best;
    const auto& levels = read->Levels();
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const auto board = Core::Builders::GameBoardBuilder::BuildBoard(levels[i]);
        if (!board) continue;
        LargestBoard here{static_cast<int>(i), board->Nodes().Count(), board->Fields().Count(),
                          board->Arcs().Count()};
        if (here.Items() > best.Items()) best = here;
    }
    return best;
}

engine::RunOptions Options(const std::filesystem::path& data)
{
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = data;
    options.AssetsDir = QUORLET_BENCH_ASSETS;
    options.Game.FontFile = "fonts/QuorletSans-Subset.otf";
    return options;
}

struct Stretch
{
    int frames = 0;
    double seconds = 0;
    std::uint64_t news = 0, mallocs = 0;
    double PerFrame() const { return frames > 0 ? seconds / frames : 0.0; }
    double NewsPerFrame() const { return frames > 0 ? static_cast<double>(news) / frames : 0.0; }
    double MallocsPerFrame() const { return frames > 0 ? static_cast<double>(mallocs) / frames : 0.0; }
};

// Runs frames while `more(frameIndex)` holds, as one timed and counted stretch.
template <class More> Stretch RunFrames(engine::Runtime& runtime, More more)
{
    Stretch s;
    const TestSupport::AllocationScope scope;
    const double start = ThreadSeconds();
    while (more(s.frames))
    {
        runtime.Frame(FrameTime);
        ++s.frames;
    }
    s.seconds = ThreadSeconds() - start;
    s.news = scope.NewCalls();
    s.mallocs = scope.MallocCalls();
    return s;
}

struct RunFigures
{
    Stretch bare, spawn, waveIn, onScreen;
    bool finished = false;
};

RunFigures OneRun(const std::filesystem::path& folder, int level, int run)
{
    RunFigures f;
    {
        auto runtime = TestSupport::NewRuntime(Options(folder / ("bare-" + std::to_string(run))), nullptr);
        runtime->Load([](engine::Engine&) {});
        RunFrames(*runtime, [](int n) { return n < WarmUpFrames; });
        f.bare = RunFrames(*runtime, [](int n) { return n < BareFrames; });
        runtime->Shutdown();
    }
    {
        auto runtime = TestSupport::NewRuntime(Options(folder / ("board-" + std::to_string(run))), nullptr);
        runtime->Load([level](engine::Engine& e) { app::BuildLevelScene(e, level); });
        f.spawn = RunFrames(*runtime, [](int n) { return n < 1; });
        auto* spawner = runtime->GetEngine().GetScene().FindObjectOfType<View::Game::PuzzleSpawner>();
        if (spawner == nullptr || !spawner->HasBoard()) return f;
        f.waveIn = RunFrames(*runtime, [&](int n) { return !spawner->FinishedSpawn && n < MaxWaveInFrames; });
        f.finished = spawner->FinishedSpawn;
        f.onScreen = RunFrames(*runtime, [](int n) { return n < OnScreenFrames; });
        runtime->Shutdown();
    }
    return f;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));

    const std::string pack = std::string(QUORLET_BENCH_ASSETS) + "/Levels/BeginnerLevels.yaml";
    const LargestBoard board = FindLargestBoard(pack);
    if (board.level < 0)
    {
        std::fprintf(stderr, "bench_wavein: no board builds from %s\n", pack.c_str());
        return 1;
    }

    char folder[] = "/tmp/quorlet-bench-wavein-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::perror("bench_wavein: mkdtemp");
        return 1;
    }
    std::printf("bench_wavein: level %d, the largest shipped board (%zu nodes, %zu fields, %zu arcs), "
                "%d runs; malloc %s\n",
                board.level, board.nodes, board.fields, board.arcs, runs,
                TestSupport::CountsMalloc() ? "counted" : "not counted");

    std::vector<RunFigures> all;
    for (int r = 0; r < runs; ++r)
    {
        all.push_back(OneRun(folder, board.level, r));
        if (!all.back().finished)
        {
            std::fprintf(stderr, "bench_wavein: the board did not finish waving in\n");
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    auto median = [&](auto pick)
    {
        std::vector<double> v;
        for (const RunFigures& f : all)
            v.push_back(pick(f));
        return Median(v);
    };
    const double bare = median([](const RunFigures& f) { return f.bare.PerFrame(); });
    std::printf("%-10s %5s %12s %9s %14s %12s\n", "stretch", "frames", "us/frame", "x bare", "new/frame",
                "malloc/frame");
    auto row = [&](const char* name, auto stretch)
    {
        const int frames = static_cast<int>(median([&](const RunFigures& f) { return stretch(f).frames; }));
        const double perFrame = median([&](const RunFigures& f) { return stretch(f).PerFrame(); });
        const double ratio =
            median([&](const RunFigures& f) { return stretch(f).PerFrame() / f.bare.PerFrame(); });
        const double news = median([&](const RunFigures& f) { return stretch(f).NewsPerFrame(); });
        const double mallocs = median([&](const RunFigures& f) { return stretch(f).MallocsPerFrame(); });
        std::printf("%-10s %5d %12.2f %9.2f %14.2f %12.2f\n", name, frames, perFrame * 1e6, ratio, news,
                    mallocs);
    };
    row("bare", [](const RunFigures& f) { return f.bare; });
    row("spawn", [](const RunFigures& f) { return f.spawn; });
    row("wave-in", [](const RunFigures& f) { return f.waveIn; });
    row("on-screen", [](const RunFigures& f) { return f.onScreen; });
    std::printf("bare frame %.2f us; ratios are each run's stretch frame over its own bare frame\n",
                bare * 1e6);
    return 0;
}
