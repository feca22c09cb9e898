// The frames of the demo scene, on the headless platform's frame and on the GL path (the
// engine's frame, the draw list and the renderer, offscreen through EGL), in a release build:
//
//   bench_frame headless|gl [--frames N]
//
// Without valgrind it prints, per stretch of the run, the main thread's allocations per frame:
// C++ allocations (operator new: our code and the C++ libraries it calls) and every malloc,
// calloc and realloc (those include operator new's own; the rest is C code on the main thread,
// on the GL path the driver). Under callgrind (bench/frame-cost.sh) the same run marks its
// stretches with client requests, so the script reads the instructions of each:
//
//   start        the runtime made and the scene built, before any frame
//   first-frame  frame 1: every component's Start, the sounds it asks for, the first layout
//   warm-up      frames 2 .. 60
//   steady       frames 61 .. 60 + N (N = 120 by default), divided by N by the script
//   swipe-K      the K-th frame of a swipe made after the steady stretch, one dump a frame:
//                the scene's answer (label text, log line, event, sound) lands in one of them
//
// Frames run on the fixed clock of the headless platform (1/60 s), so every run is the same.

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RunOptions.h"
#include "engine/runtime/Runtime.h"
#include "game/GameScene.h"
#include "support/AllocationCounter.h"

#include "platform/desktop/EglOffscreen.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneDrawList.h"

#include <valgrind/callgrind.h>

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
constexpr int WarmUpFrames = 59;
constexpr int SwipeFrames = 12;

struct Stretch
{
    const char* name;
    TestSupport::AllocationScope scope;
    int frames;
};

void Report(const Stretch& s)
{
    const double news = static_cast<double>(s.scope.NewCalls()) / s.frames;
    const double mallocs = static_cast<double>(s.scope.MallocCalls()) / s.frames;
    std::printf("%-12s %5d frames  operator new %9.2f/frame  malloc %9.2f/frame  (C code: %.2f)\n", s.name,
                s.frames, news, mallocs, mallocs - news);
}

// Runs `frames` frames as one stretch: zeroes callgrind's counters before and dumps them after.
void RunStretch(const char* name, int frames, const std::function<void(int)>& frame)
{
    CALLGRIND_ZERO_STATS;
    Stretch stretch{name, {}, frames};
    for (int i = 0; i < frames; ++i)
        frame(i);
    CALLGRIND_DUMP_STATS_AT(name);
    Report(stretch);
}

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

    platform::desktop::EglOffscreen egl;
    platform::gl::GlFramebuffer target;
    platform::gl::GlRenderer renderer;
    platform::gl::DrawList list;
    if (gl)
    {
        std::string error;
        if (!egl.Create(&error) || !target.Create(W, H, &error) ||
            !renderer.Create(std::string(QUORLET_BENCH_ASSETS) + "/fonts/QuorletSans-Subset.otf", 0, &error))
        {
            std::fprintf(stderr, "bench_frame: no GL: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("bench_frame %s: the demo scene, %d x %d, main thread; malloc %s\n", mode.c_str(), W, H,
                TestSupport::CountsMalloc() ? "counted" : "not counted");

    CALLGRIND_ZERO_STATS;
    Stretch start{"start", {}, 1};
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = std::filesystem::path(folder) / "data";
    options.AssetsDir = QUORLET_BENCH_ASSETS;
    options.Game.FontFile = "fonts/QuorletSans-Subset.otf";
    auto runtime = std::make_unique<engine::Runtime>(options, nullptr);
    runtime->GetInput().SetScreen(engine::Screen{W, H, options.Dpi});
    runtime->Load([](engine::Engine& e) { app::game::BuildGameScene(e, {}); });
    CALLGRIND_DUMP_STATS_AT("start");
    Report(start);

    // One frame of the platform: the engine's, then (GL) the draw list and the drawing, waited
    // for so that the driver's work lands in the frame that asked for it.
    auto frame = [&](int)
    {
        runtime->Frame(FrameTime);
        if (!gl) return;
        platform::gl::SceneDrawList::Build(runtime->GetEngine().GetScene(), &runtime->App().Labels(), W, H,
                                           list);
        target.Bind();
        renderer.Render(list, W, H);
        glFinish();
    };

    RunStretch("first-frame", 1, frame);
    RunStretch("warm-up", WarmUpFrames, frame);
    RunStretch("steady", steadyFrames, frame);

    // A swipe to the right across the middle of the screen, a few frames long.
    engine::Input& input = runtime->GetInput();
    for (int k = 0; k < SwipeFrames; ++k)
    {
        engine::PointerEvent e;
        e.Id = 1;
        if (k == 0 || k <= 4)
        {
            e.Phase = k == 0   ? engine::PointerPhase::Down
                      : k == 4 ? engine::PointerPhase::Up
                               : engine::PointerPhase::Move;
            e.Position = {200.0f + 80.0f * static_cast<float>(k), 640.0f};
            input.PushPointer(e);
        }
        const std::string name = "swipe-" + std::to_string(k + 1);
        RunStretch(name.c_str(), 1, frame);
    }

    runtime->Shutdown();
    runtime.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
