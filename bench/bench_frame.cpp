// The frames of the game scene, on the headless platform's frame and on the GL path (the
// engine's frame, the draw list and the renderer, offscreen through EGL), in a release build:
//
//   bench_frame headless|gl [--frames N]
//
// Without valgrind it prints, per stretch of the run, the main thread's allocations per frame:
// C++ allocations (operator new: our code and the C++ libraries it calls) and every malloc,
// calloc and realloc (those include operator new's own; the rest is C code on the main thread,
// on the GL path the driver). On the GL path the C++ allocations made inside the renderer's
// Submit (the half of the drawing that calls the driver) are shown apart: a driver that
// compiles a shader late runs C++ there (llvmpipe's LLVM). Under callgrind (bench/frame-cost.sh)
// the same run marks its stretches with client requests, so the script reads the instructions of
// each:
//
//   start        the runtime made and the scene built, before any frame
//   first-frame  frame 1: every component's Start, the sounds it asks for, the first layout
//   to-rest      frames 2 .. R: the first board is built and waves in, until the game is at rest
//                (its idle probes) with the board's nodes on the screen
//   play-warm    30 frames more at rest: labels drawn for the first time are laid out
//   play-rest    N frames (120 by default) at rest in play mode: the warm frame
//   move-K       the K-th frame of the first level's tutorial pull (a swipe from node (2, 0) to
//                the right), one dump a frame, from the pointer's press until the board is at
//                rest again: the frame the swipe completes in plays the move, starts its tweens
//                and saves the level
//   to-list      a tap on the level-select button and the frames until the list is at rest
//   list-warm    30 frames more
//   list-rest    N frames at rest in list mode
//
// The game's state is asked between frames (outside the counts and, under callgrind, outside
// the instructions collected). Frames run on the fixed clock of the headless platform (1/60 s),
// so every run is the same.

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptProbe.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RunOptions.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "support/AllocationCounter.h"
#include "support/NewRuntime.h"
#include "view/list/ScrollView.h"

#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

constexpr int W = 720;
constexpr int H = 1280;
constexpr double FrameTime = 1.0 / 60.0;
constexpr int WarmFrames = 30;
// The longest a stretch that waits for the game may run (game time), so a game that never comes
// to rest still ends the benchmark.
constexpr int RestLimitFrames = 20 * 60;

struct Counts
{
    std::uint64_t news = 0;     // operator new outside Submit
    std::uint64_t mallocs = 0;  // malloc, calloc, realloc (operator new's own included)
    std::uint64_t inSubmit = 0; // operator new inside Submit
    std::uint64_t mallocsInSubmit = 0;
};

// A stretch of frames: their summed and largest counts.
struct Stretch
{
    explicit Stretch(const char* n) : name(n) {}

    const char* name;
    int frames = 0;
    Counts total;
    std::uint64_t mostNews = 0;
    int framesAllocating = 0;

    void Add(const Counts& c)
    {
        ++frames;
        total.news += c.news;
        total.mallocs += c.mallocs;
        total.inSubmit += c.inSubmit;
        total.mallocsInSubmit += c.mallocsInSubmit;
        mostNews = std::max(mostNews, c.news);
        if (c.news != 0) ++framesAllocating;
    }
};

void Report(const Stretch& s, bool gl)
{
    const double n = std::max(1, s.frames);
    std::printf("%-12s %5d frames  operator new %9.2f/frame (most %llu, in %d frames)", s.name, s.frames,
                static_cast<double>(s.total.news) / n, static_cast<unsigned long long>(s.mostNews),
                s.framesAllocating);
    if (gl) std::printf("  in Submit %7.2f/frame", static_cast<double>(s.total.inSubmit) / n);
    if (TestSupport::CountsMalloc())
    {
        // C code's calls: every malloc that was not operator new's, inside Submit (the driver)
        // and outside it.
        const auto cInSubmit = static_cast<double>(s.total.mallocsInSubmit - s.total.inSubmit) / n;
        const auto cOutside =
            static_cast<double>(s.total.mallocs - s.total.mallocsInSubmit - s.total.news) / n;
        std::printf("  malloc %9.2f/frame (C code: %.2f", static_cast<double>(s.total.mallocs) / n,
                    cInSubmit + cOutside);
        if (gl) std::printf(", %.2f of them in Submit", cInSubmit);
        std::printf(")");
    }
    std::printf("\n");
}

// Runs `fn` with callgrind's collection off (a no-op outside valgrind).
void Uncollected(const std::function<void()>& fn)
{
    CALLGRIND_TOGGLE_COLLECT;
    fn();
    CALLGRIND_TOGGLE_COLLECT;
}

class Bench
{
public:
    explicit Bench(bool gl) : _gl(gl) {}

    bool Start(const char* folder)
    {
        if (_gl)
        {
            Base::Failure failure = _egl.Create();
            if (!failure) failure = _target.Create(W, H);
            if (!failure)
                failure =
                    _renderer.Create(std::string(QUORLET_BENCH_ASSETS) + "/fonts/QuorletSans-Subset.otf", 0);
            if (failure)
            {
                std::fprintf(stderr, "bench_frame: no GL: %s\n", failure->c_str());
                return false;
            }
        }
        CALLGRIND_ZERO_STATS;
        const TestSupport::AllocationScope scope;
        engine::RunOptions options;
        options.RunMode = engine::RunOptions::Mode::Headless;
        options.DataDir = std::filesystem::path(folder) / "data";
        options.AssetsDir = QUORLET_BENCH_ASSETS;
        options.Game.FontFile = "fonts/QuorletSans-Subset.otf";
        _runtime = TestSupport::NewRuntime(options, nullptr);
        _runtime->GetInput().SetScreen(engine::Screen{W, H, options.Dpi});
        _runtime->Load([](engine::Engine& e) { app::game::BuildGameScene(e, {}); });
        CALLGRIND_DUMP_STATS_AT("start");
        Stretch start("start");
        start.Add({scope.NewCalls(), scope.MallocCalls(), 0, 0});
        Report(start, _gl);
        return true;
    }

    void Stop()
    {
        _runtime->Shutdown();
        _runtime.reset();
    }

    // One frame of the platform: the engine's, then (GL) the draw list and the drawing, waited
    // for so that the driver's work lands in the frame that asked for it.
    Counts Frame()
    {
        const TestSupport::AllocationScope scope;
        std::uint64_t inSubmit = 0;
        std::uint64_t mallocsInSubmit = 0;
        _runtime->Frame(FrameTime);
        if (_gl)
        {
            platform::gl::SceneDrawList::Build(_runtime->GetEngine().GetScene(), &_runtime->App().Labels(), W,
                                               H, _list);
            _renderer.Prepare(_list);
            _target.Bind();
            const TestSupport::AllocationScope submit;
            _renderer.Submit(W, H);
            glFinish();
            inSubmit = submit.NewCalls();
            mallocsInSubmit = submit.MallocCalls();
        }
        return {scope.NewCalls() - inSubmit, scope.MallocCalls(), inSubmit, mallocsInSubmit};
    }

    // `frames` frames as one stretch, or, with `until`, frames until it holds after one (asked
    // outside the stretch's counts).
    void Run(const char* name, int frames, const std::function<bool()>& until = {})
    {
        Stretch stretch(name);
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < frames; ++i)
        {
            stretch.Add(Frame());
            bool done = false;
            if (until) Uncollected([&] { done = until(); });
            if (done) break;
        }
        CALLGRIND_DUMP_STATS_AT(name);
        Report(stretch, _gl);
    }

    bool AtRestInPlay()
    {
        auto* list = View::Control::ScrollView::Find(_runtime->GetEngine().GetScene());
        return list != nullptr && !list->ScrollEnabled() &&
               engine::ScriptProbe::NodeScreenPosition(2, 0).has_value() && engine::ScriptProbe::IsIdle();
    }
    bool AtRestInList()
    {
        auto* list = View::Control::ScrollView::Find(_runtime->GetEngine().GetScene());
        return list != nullptr && list->ScrollEnabled() && engine::ScriptProbe::IsIdle();
    }

    void Pointer(engine::PointerPhase phase, engine::Vector2 at)
    {
        engine::PointerEvent e;
        e.Id = 1;
        e.Phase = phase;
        e.Position = at;
        _runtime->GetInput().PushPointer(e);
    }

    // The tutorial pull, one stretch a frame, until the board is at rest again; then the move's
    // figures in one line.
    void Move()
    {
        const auto node = engine::ScriptProbe::NodeScreenPosition(2, 0);
        if (!node)
        {
            std::printf("move: no node (2, 0) on the screen\n");
            return;
        }
        constexpr int Moves = 12;
        const engine::Vector2 to = *node + engine::Vector2{126.0f, 0.0f};
        Stretch move("move");
        std::string frames;
        for (int k = 0; k < RestLimitFrames; ++k)
        {
            if (k == 0) Pointer(engine::PointerPhase::Down, *node);
            if (k >= 1 && k <= Moves)
                Pointer(engine::PointerPhase::Move, *node + (to - *node) * (static_cast<float>(k) / Moves));
            if (k == Moves + 1) Pointer(engine::PointerPhase::Up, to);
            const std::string name = "move-" + std::to_string(k + 1);
            CALLGRIND_ZERO_STATS;
            const Counts c = Frame();
            CALLGRIND_DUMP_STATS_AT(name.c_str());
            move.Add(c);
            if (c.news != 0) frames += " " + std::to_string(k + 1) + ":" + std::to_string(c.news);
            bool done = false;
            // The save's write is finished between frames, as a scripted run's wait-idle does.
            if (k > Moves + 1) Uncollected([&] { done = AtRestInPlay(); });
            if (done) break;
        }
        Report(move, _gl);
        std::printf("%-12s frames of the move that allocated (frame:operator new):%s\n", "", frames.c_str());
    }

    void TapLevelSelect()
    {
        engine::Scene& scene = _runtime->GetEngine().GetScene();
        engine::GameObject* button = scene.Find("LevelSelect");
        const engine::Camera* camera = engine::Camera::Main(scene);
        if (button == nullptr || camera == nullptr) return;
        const engine::Vector3 screen = camera->WorldToScreenPoint(button->GetTransform().Position());
        const engine::Vector2 at{screen.x, screen.y};
        Pointer(engine::PointerPhase::Down, at);
        for (int i = 0; i < 3; ++i)
            Frame();
        Pointer(engine::PointerPhase::Up, at);
    }

private:
    bool _gl;
    platform::desktop::EglOffscreen _egl;
    platform::gl::GlFramebuffer _target;
    platform::gl::GlRenderer _renderer;
    platform::gl::DrawList _list;
    std::unique_ptr<engine::Runtime> _runtime;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    int steadyFrames = 120;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") steadyFrames = std::max(1, std::atoi(argv[i + 1]));
    if (mode != "headless" && mode != "gl")
    {
        std::fprintf(stderr, "usage: bench_frame headless|gl [--frames N]\n");
        return 2;
    }
    const bool gl = mode == "gl";

    char folder[] = "/tmp/quorlet-bench-frame-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::perror("bench_frame: mkdtemp");
        return 1;
    }
    std::printf("bench_frame %s: the game scene from a fresh start, %d x %d, main thread; malloc %s\n",
                mode.c_str(), W, H, TestSupport::CountsMalloc() ? "counted" : "not counted");

    Bench bench(gl);
    if (!bench.Start(folder)) return 1;
    bench.Run("first-frame", 1);
    bench.Run("to-rest", RestLimitFrames, [&] { return bench.AtRestInPlay(); });
    bench.Run("play-warm", WarmFrames);
    bench.Run("play-rest", steadyFrames);
    bench.Move();
    bench.TapLevelSelect();
    bench.Run("to-list", RestLimitFrames, [&] { return bench.AtRestInList(); });
    bench.Run("list-warm", WarmFrames);
    bench.Run("list-rest", steadyFrames);
    bench.Stop();

    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
