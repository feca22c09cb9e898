#pragma once

#include "engine/runtime/RunOptions.h"
#include "engine/runtime/Runtime.h"
#include "platform/headless/InputScript.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::headless
{

// Runs a scene without a window or sound device: a fixed frame time (RunOptions::FrameTime),
// input from an InputScript, the recording null audio backend, and the runtime's JSON-lines event
// log (RunOptions::EventsFile). Deterministic: the same scene and script give the same log.
//
// A script event at time t is delivered in the first frame whose start is at or after t; frame
// n (from 1) starts at (n - 1) x FrameTime. Pointer events keep the script's spacing in time,
// so gestures made between two long frames last as long as the script says. The run lasts
// RunOptions::Frames frames, or, without that, until one second after the script's last moment;
// it stops early when the scene quits.
//
// Tests use it in-process (Start, then Run, then look at GetRuntime()); the game's executable
// calls RunHeadless.
class HeadlessRunner
{
public:
    static constexpr std::int64_t DefaultFramesWithoutScript = 120;

    explicit HeadlessRunner(engine::RunOptions options);
    ~HeadlessRunner();

    // Reads the script (if the options name one), makes the runtime and builds the scene. False
    // with Error() set when the script or the data folder cannot be used.
    bool Start(const engine::SceneFactory& factory);
    // Starts with a script given as text instead of a file.
    bool Start(const engine::SceneFactory& factory, const InputScript& script);
    // Runs the frames; returns the number run.
    std::int64_t Run();
    // Ends the run (saves preferences, closes the event log); Run's caller may still inspect.
    void Finish();

    engine::Runtime& GetRuntime() { return *_runtime; }
    const std::string& Error() const { return _error; }
    std::int64_t FramesToRun() const { return _frames; }

private:
    bool Begin(const engine::SceneFactory& factory);
    void Deliver(const InputScript::Step& step);

    engine::RunOptions _options;
    std::optional<InputScript> _script;
    std::unique_ptr<engine::Runtime> _runtime;
    std::string _error;
    std::int64_t _frames = 0;
    // The script's clock: pointer events are stamped with their step's time, so their spacing
    // inside one frame is the script's, not the frame time's.
    double _scriptNow = 0.0;
};

// The whole headless run for the executable: returns the process exit code (0 done, 1 the run
// could not start, with the reason on stderr).
int RunHeadless(const engine::RunOptions& options, const engine::SceneFactory& factory);

} // namespace platform::headless
