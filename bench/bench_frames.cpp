// The game scene's frames over one scripted run, frame by frame, as the main thread does them:
// start on a fresh data folder (level 1, a tutorial), its line of swipes played to the win, the
// move to the next level, the level list opened and dragged from end to end (every board of
// the pack built as it comes near), a level opened from the list and a few moves on it.
//
//   bench_frames            the headless frame (the engine's frame and the script's steps)
//   --drags N               drags down the list (22 by default, about three boards each: the
//                           whole pack), then half as many back up
//   --startup               only the start: nothing is left out of the counts before the
//                           runtime is made (process start included), and the run ends after
//                           the first frame (bench/budget.sh reads "load" plus "frame 1")
//   --assets DIR            the shipped assets from DIR (a bigger pack, say) instead of the
//                           source tree's
//   bench_frames --gl       the same plus the GL path: the scene's draw list built and drawn
//                           offscreen through EGL at 720 x 1280, waiting for the picture
//                           (glFinish) so that what the driver does for the frame is in it
//
// Each frame is labelled with what it shows: `start` (the first frame), `move` (a move of the
// board in play animates), `play` (play mode otherwise, the win and the next level's arrival
// included) or `list` (list mode). Under callgrind (bench/frames.py runs it so) every frame is
// a dump of its own, named "frame N PHASE", and the script reads the instruction counts from
// the dumps; outside valgrind the program prints wall-clock figures per phase instead (a rough
// guide only: read them as ratios within one run).

#include "core/builders/GameBoardBuilder.h"
#include "core/data/DirectionExtensions.h"
#include "core/format/LevelParser.h"
#include "core/solve/Solver.h"
#include "core/store/Levels.h"
#include "engine/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "view/list/ScrollView.h"
#include "view/play/BoardAction.h"

#if defined(QUORLET_BENCH_GL)
#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"
#endif

#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int W = 720;
constexpr int H = 1280;

// The winning line of the first level: its tutorial's swipes, or the solver's.
std::vector<Core::Data::PointDir> FirstLevelLine()
{
    auto read = Core::Game::LevelParser::ReadLevelPackFile(
        (fs::path(QUORLET_BENCH_ASSETS) / "Levels" / "BeginnerLevels.yaml").string());
    if (!read || read->Levels().empty()) throw std::runtime_error("no shipped pack: " + read.Error());
    const Core::Game::Level& level = read->Levels().front();
    if (level.Tutorial() != nullptr && !level.Tutorial()->empty()) return *level.Tutorial();
    return Core::Solve::Solver::SolveLevel(level).Swipes;
}

// Fixed waits of game time, not wait-idle: the idle check walks the scene and its tweens every
// frame it waits, which a player's frame never does, and the waits are long enough for what they
// wait for (the same on every run: the clock is the game's).
std::string Script(int drags)
{
    std::ostringstream s;
    s << "wait 4\n"; // the first board waves in
    for (const Core::Data::PointDir& swipe : FirstLevelLine())
        s << "swipe-node " << swipe.Point.x << ' ' << swipe.Point.y << ' '
          << Core::Data::DirectionExtensions::ToString(swipe.Direction) << "\nwait 1.5\n";
    // The win sends the board away and opens the next level, which waves in.
    s << "wait 5\n";
    s << "tap-object LevelSelect\nwait 2\n";
    // Quick drags that coast a few boards on, a second apart, so the list is always moving and
    // building the boards that come near.
    for (int i = 0; i < drags; ++i)
        s << "drag-list 900 0.25\nwait 1\n";
    for (int i = 0; i < drags / 2; ++i)
        s << "drag-list -900 0.25\nwait 1\n";
    s << "wait 4\ntap " << W / 2 << ' ' << H / 2 << "\nwait 5\n";
    return s.str();
}

const char* Phase(const engine::Scene& scene, std::int64_t frame)
{
    if (frame == 1) return "start";
    const auto* list = View::Control::ScrollView::Find(scene);
    if (list == nullptr) return "play";
    if (list->ScrollEnabled()) return "list";
    if (engine::GameObject* puzzle = list->LiveObject(list->SelectedLevel()))
        if (auto* action = puzzle->GetComponent<View::Game::BoardAction>())
            if (const char* busy = action->BusyReason();
                busy != nullptr && std::strcmp(busy, "a move animates") == 0)
                return "move";
    return "play";
}

struct Wall
{
    std::int64_t Frames = 0;
    double Total = 0.0;
    double Max = 0.0;
};

int Run(bool withGl, int drags, bool startupOnly, const std::string& assets)
{
    const fs::path dir = fs::temp_directory_path() / ("quorlet-bench-frames-" + std::to_string(::getpid()));
    fs::remove_all(dir);

    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir / "data";
    options.AssetsDir = assets.empty() ? std::string(QUORLET_BENCH_ASSETS) : assets;
    options.Width = W;
    options.Height = H;
    if (startupOnly) options.Frames = 1;
    // QUORLET_BENCH_EVENTS=FILE keeps the run's event log (to see what the script did).
    if (const char* events = std::getenv("QUORLET_BENCH_EVENTS"); events != nullptr && *events != '\0')
        options.EventsFile = events;

#if defined(QUORLET_BENCH_GL)
    platform::desktop::EglOffscreen context;
    platform::gl::GlFramebuffer target;
    platform::gl::GlRenderer renderer;
    platform::gl::DrawList drawList;
    if (withGl)
    {
        Base::Failure failure = context.Create();
        if (!failure) failure = target.Create(W, H);
        if (!failure)
            failure = renderer.Create(
                (fs::path(QUORLET_BENCH_ASSETS) / "fonts" / "QuorletSans-Subset.otf").string(), 0);
        if (failure)
        {
            std::fprintf(stderr, "bench_frames: no offscreen GL: %s\n", failure->c_str());
            return 1;
        }
        std::printf("renderer: %s\n", context.Renderer().c_str());
    }
#else
    if (withGl)
    {
        std::fprintf(stderr, "bench_frames: this build has no GL path\n");
        return 1;
    }
#endif

    // The start alone needs no script (and no parse of the pack on the benchmark's side).
    const auto script = platform::headless::InputScript::Parse(startupOnly ? std::string() : Script(drags));
    if (!script)
    {
        std::fprintf(stderr, "bench_frames: %s\n", script.Error().c_str());
        return 1;
    }
    platform::headless::HeadlessRunner runner(options);
    if (!startupOnly) CALLGRIND_ZERO_STATS;
    if (!runner.Start([](engine::Engine& engine) { app::game::BuildGameScene(engine); }, *script))
    {
        std::fprintf(stderr, "bench_frames: %s\n", runner.Error().c_str());
        return 1;
    }
    CALLGRIND_DUMP_STATS_AT("load");
    engine::Runtime& runtime = runner.GetRuntime();
    runtime.GetInput().SetScreen(engine::Screen{W, H, options.Dpi});
    engine::Engine& engine = runtime.GetEngine();

    std::map<std::string, Wall> walls;
    std::int64_t frame = 0;
    auto last = std::chrono::steady_clock::now();
    engine.AddHook(engine::FramePhase::EndOfFrame,
                   [&]
                   {
                       ++frame;
#if defined(QUORLET_BENCH_GL)
                       if (withGl)
                       {
                           platform::gl::SceneDrawList::Build(engine.GetScene(), &runtime.App().Labels(), W,
                                                              H, drawList);
                           target.Bind();
                           renderer.Render(drawList, W, H);
                           glFinish();
                       }
#endif
                       const char* phase = Phase(engine.GetScene(), frame);
                       if (RUNNING_ON_VALGRIND)
                       {
                           const std::string label = "frame " + std::to_string(frame) + " " + phase;
                           CALLGRIND_DUMP_STATS_AT(label.c_str());
                           return;
                       }
                       const auto now = std::chrono::steady_clock::now();
                       const double seconds = std::chrono::duration<double>(now - last).count();
                       last = now;
                       Wall& w = walls[phase];
                       ++w.Frames;
                       w.Total += seconds;
                       w.Max = std::max(w.Max, seconds);
                   });
    runner.Run();
    const auto* list = View::Control::ScrollView::Find(engine.GetScene());
    const int levels = static_cast<int>(Core::Game::Levels::LevelCount());
    std::printf("frames: %lld; levels in the pack: %d; level in play at the end: %d\n",
                static_cast<long long>(frame), levels, list ? list->SelectedLevel() : -1);
    runner.Finish();
    if (!RUNNING_ON_VALGRIND)
        for (const auto& [phase, w] : walls)
            std::printf("%-6s %6lld frames, mean %8.3f ms, largest %8.3f ms (wall clock)\n", phase.c_str(),
                        static_cast<long long>(w.Frames), 1e3 * w.Total / static_cast<double>(w.Frames),
                        1e3 * w.Max);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool withGl = false;
    bool startupOnly = false;
    std::string assets;
    int drags = 22;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--gl") == 0)
            withGl = true;
        else if (std::strcmp(argv[i], "--drags") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) >= 0)
            drags = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--startup") == 0)
            startupOnly = true;
        else if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc)
            assets = argv[++i];
        else
        {
            std::fprintf(stderr, "usage: bench_frames [--gl] [--drags N] [--startup] [--assets DIR]\n");
            return 2;
        }
    }
    try
    {
        return Run(withGl, drags, startupOnly, assets);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench_frames: %s\n", e.what());
        return 1;
    }
}
