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
// so gestures made between two long frames last as long as the script says.
//
// The script is stepped alongside the game, so commands that address the game are resolved when
// their moment comes: `swipe-node` asks the game (engine::ScriptProbe) where the node is at that
// moment and becomes a down, a move every 1/60 s and an up; `wait-idle` holds every later command
// until the game is at rest (checked at the start of each later frame, so what the frame before
// it started counts), or until its timeout, and then moves their clock by the time waited. A
// command that cannot be carried out (no such node, a wait that times out) writes an "error"
// entry (line, message) to the event log and the run goes on. `tap-object` and `drag-list` are
// resolved the same way: the object's screen position (and the screen's centre) are taken when
// the moment comes; a tap whose point lies first on another object's collider still happens, with
// an "error" entry naming that object.
//
// The run lasts RunOptions::Frames frames, or, without that, until one second after the
// script's last moment (its last command carried out, or its clock's end if later); it stops
// early when the scene quits.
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
    struct Generated
    {
        double Time;
        engine::PointerEvent Event;
    };

    bool Begin(const engine::SceneFactory& factory);
    void Deliver(const InputScript::Step& step, double time);
    void SwipeNode(const InputScript::Step& step, const InputScript::SwipeNode& swipe, double time);
    void TapObject(const InputScript::Step& step, const InputScript::TapObject& tap, double time);
    void DragList(const InputScript::DragList& drag, double time);
    // Delivers the first of `events` now and queues the rest in time order.
    void Generate(std::vector<Generated> events);
    static Generated At(double time, engine::PointerPhase phase, engine::Vector2 position);
    // Delivers what is due at the start of a frame; false while a wait-idle holds the script.
    void DeliverDue(double start, std::int64_t frame);
    void Error(int line, const std::string& message);
    // The moment after which the run ends (plus one second), without a frame count.
    double EndMoment() const;

    engine::RunOptions _options;
    std::optional<InputScript> _script;
    std::unique_ptr<engine::Runtime> _runtime;
    std::string _error;
    std::int64_t _frames = 0;
    // The script's clock: pointer events are stamped with their step's time, so their spacing
    // inside one frame is the script's, not the frame time's.
    double _scriptNow = 0.0;
    // Stepping state.
    std::size_t _next = 0;
    double _shift = 0.0;   // seconds every later command moves by (time spent in wait-idle)
    bool _waiting = false; // the step at _next is a wait-idle under way
    std::int64_t _waitFrame = 0;
    double _lastCarried = 0.0;         // when the last command was carried out
    std::vector<Generated> _generated; // pointer events of node swipes, in time order
};

// The whole headless run for the executable: returns the process exit code (0 done, 1 the run
// could not start, with the reason on stderr).
int RunHeadless(const engine::RunOptions& options, const engine::SceneFactory& factory);

} // namespace platform::headless
