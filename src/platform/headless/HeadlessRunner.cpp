/*
 * Drives an engine runtime frame by frame at a fixed time step, with input from an optional
 * script. One of the Start overloads must succeed before Run, and Finish comes last. Before each
 * frame DeliverDue hands over what is due, in time order, from two sources: the script's steps,
 * and the pointer events that gestures leave in _generated for later. Waiting for the game to come
 * to rest pushes the remaining steps back through _shift.
 */
#include "platform/headless/HeadlessRunner.h"

#include "engine/Engine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/ScriptProbe.h"
#include "engine/log/Log.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Physics.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace platform::headless
{

HeadlessRunner::HeadlessRunner(engine::RunOptions options) : _options(std::move(options))
{
    // The negated comparison also catches NaN, along with zero and negative values; the frame
    // limits divide by FrameTime.
    if (!(_options.FrameTime > 0.0)) _options.FrameTime = 1.0 / 60.0;
}

HeadlessRunner::~HeadlessRunner() = default;

// A script that fails to load stops here, before a runtime exists: _error holds the reason, and
// Run and Finish then do nothing.
bool HeadlessRunner::Start(const engine::SceneFactory& factory)
{
    if (!_options.InputScript.empty())
    {
        auto script = InputScript::Load(_options.InputScript.string());
        if (!script)
        {
            _error = script.Error();
            return false;
        }
        _script = std::move(*script);
    }
    return Begin(factory);
}

bool HeadlessRunner::Start(const engine::SceneFactory& factory, const InputScript& script)
{
    _script = script;
    return Begin(factory);
}

bool HeadlessRunner::Begin(const engine::SceneFactory& factory)
{
    auto runtime = engine::Runtime::Create(_options, std::make_unique<engine::RecordingAudioBackend>());
    if (!runtime)
    {
        _error = runtime.Error();
        return false;
    }
    _runtime = std::move(*runtime);
    if (_options.Frames)
        _frames = *_options.Frames;
    else if (_script)
        _frames = static_cast<std::int64_t>(std::ceil((_script->Duration() + 1.0) / _options.FrameTime)) + 1;
    else
        _frames = DefaultFramesWithoutScript;
    // The callback reads _scriptNow through this, so the runner must stay at the same address
    // while the runtime lives. DeliverDue sets _scriptNow to each event's own due time, which
    // keeps several events within one frame apart.
    _runtime->GetInput().SetEventClock([this] { return _scriptNow; });
    // A run that plays a vibrating device: every pulse is taken (and written to the event log).
    if (_options.Haptics) _runtime->App().SetVibrator([](const std::vector<int>&) { return true; });
    _runtime->Load(factory);
    return true;
}

// An action without a branch here is passed over silently. WaitIdle is one, because DeliverDue
// handles it before calling this.
void HeadlessRunner::Deliver(const InputScript::Step& step, double time)
{
    engine::Application& app = _runtime->App();
    std::visit(
        [&](const auto& action)
        {
            using T = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<T, InputScript::Pointer>)
                app.GetInput().PushPointer(action.Event);
            else if constexpr (std::is_same_v<T, InputScript::Key>)
                app.GetInput().PushKey(action.Code, action.Down);
            else if constexpr (std::is_same_v<T, InputScript::ScreenSize>)
            {
                // Changes a copy, so the density stays as it was when the step's Dpi is zero or
                // negative.
                engine::Screen screen = app.GetScreen();
                screen.Width = action.Width;
                screen.Height = action.Height;
                if (action.Dpi > 0.0f) screen.Dpi = action.Dpi;
                app.SetScreen(screen);
            }
            else if constexpr (std::is_same_v<T, InputScript::SwipeNode>)
                SwipeNode(step, action, time);
            else if constexpr (std::is_same_v<T, InputScript::TapObject>)
                TapObject(step, action, time);
            else if constexpr (std::is_same_v<T, InputScript::DragList>)
                DragList(action, time);
            else if constexpr (std::is_same_v<T, InputScript::Quit>)
                app.Quit();
        },
        step.What);
}

void HeadlessRunner::SwipeNode(const InputScript::Step& step, const InputScript::SwipeNode& swipe,
                               double time)
{
    const auto from = engine::ScriptProbe::NodeScreenPosition(swipe.X, swipe.Y);
    if (!from)
    {
        Error(step.Line, "swipe-node: no node (" + std::to_string(swipe.X) + "," + std::to_string(swipe.Y) +
                             ") on the board in play");
        return;
    }
    const engine::Screen& screen = _runtime->App().GetScreen();
    // A density of zero or less counts as 160 dpi, about 63 pixels per centimetre, so a 2 cm swipe
    // along a unit direction travels about 126 pixels.
    const float pixelsPerCm = (screen.Dpi > 0.0f ? screen.Dpi : 160.0f) / 2.54f;
    const engine::Vector2 to = *from + swipe.Unit * static_cast<float>(swipe.Centimetres) * pixelsPerCm;
    // Sixty moves a second, and at least one even for a duration of zero. The small subtraction
    // keeps a product that rounds just above a whole number from adding a move: 0.25 s gives 15.
    const int moves = std::max(1, static_cast<int>(std::ceil(swipe.Seconds * 60.0 - 1e-9)));
    std::vector<Generated> events;
    const auto add = [&](double t, engine::PointerPhase phase, engine::Vector2 at)
    {
        engine::PointerEvent e;
        e.Id = 1;
        e.Phase = phase;
        e.Position = at;
        events.push_back({t, e});
    };
    add(time, engine::PointerPhase::Down, *from);
    for (int m = 1; m <= moves; ++m)
    {
        const double f = static_cast<double>(m) / moves;
        add(time + swipe.Seconds * f, engine::PointerPhase::Move,
            *from + (to - *from) * static_cast<float>(f));
    }
    add(time + swipe.Seconds, engine::PointerPhase::Up, to);
    // The down is due now; the rest join the pending events in time order.
    _runtime->App().GetInput().PushPointer(events.front().Event);
    for (std::size_t i = 1; i < events.size(); ++i)
        _generated.push_back(events[i]);
    // The last move and the up carry the same time, so the sort must be stable, or the pointer
    // could lift before its final move. DeliverDue relies on the front being the earliest.
    std::stable_sort(_generated.begin(), _generated.end(),
                     [](const Generated& a, const Generated& b) { return a.Time < b.Time; });
}

// Expects events in time order with the first due now: that one goes to the input at once, the
// others wait in _generated for DeliverDue.
void HeadlessRunner::Generate(std::vector<Generated> events)
{
    if (events.empty()) return;
    _runtime->App().GetInput().PushPointer(events.front().Event);
    for (std::size_t i = 1; i < events.size(); ++i)
        _generated.push_back(events[i]);
    std::stable_sort(_generated.begin(), _generated.end(),
                     [](const Generated& a, const Generated& b) { return a.Time < b.Time; });
}

// Gestures built here and in SwipeNode share pointer id 1, so they must not overlap in time if
// they are to read as separate touches.
HeadlessRunner::Generated HeadlessRunner::At(double time, engine::PointerPhase phase,
                                             engine::Vector2 position)
{
    engine::PointerEvent e;
    e.Id = 1;
    e.Phase = phase;
    e.Position = position;
    return {time, e};
}

namespace
{

// The nearest canvas decides, starting with one on the object itself: under a world-space canvas
// nested in a screen-space one the answer is false.
bool OnScreenCanvas(const engine::GameObject& obj)
{
    for (const engine::Transform* t = &obj.GetTransform(); t != nullptr; t = t->Parent())
        if (const auto* canvas = t->GetGameObject().GetComponent<engine::Canvas>())
            return canvas->RenderMode == engine::Canvas::Mode::ScreenSpace;
    return false;
}

} // namespace

void HeadlessRunner::TapObject(const InputScript::Step& step, const InputScript::TapObject& tap, double time)
{
    engine::Scene& scene = _runtime->GetEngine().GetScene();
    engine::GameObject* obj = scene.Find(tap.Name);
    if (obj == nullptr) obj = scene.FindWithTag(tap.Name);
    if (obj == nullptr)
    {
        Error(step.Line, "tap-object: no active object named or tagged \"" + tap.Name + "\"");
        return;
    }
    const engine::Vector3 world = obj->GetTransform().Position();
    // An object under a screen-space canvas (the ad card's close button) is placed in screen
    // pixels already, and is drawn over the world: the colliders below it are not in front.
    const bool onCanvas = OnScreenCanvas(*obj);
    // Final for a canvas item, which therefore needs no main camera; for a world object the
    // camera's projection replaces it below.
    engine::Vector2 point{world.x, world.y};
    engine::Camera* camera = engine::Camera::Main(scene);
    if (!onCanvas)
    {
        if (camera == nullptr)
        {
            Error(step.Line, "tap-object: no main camera to find \"" + tap.Name + "\" on the screen");
            return;
        }
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        point = {screen.x, screen.y};
    }
    // The tap happens whatever lies there; a collider of another object in front is worth saying.
    if (camera != nullptr && !onCanvas)
        if (const auto hit = engine::Physics::Raycast(
                scene, camera->ScreenPointToRay({point.x, point.y, 0.0f}), camera->FarClipPlane))
        {
            engine::GameObject& other = hit->Collider->GetGameObject();
            if (&other != obj && !other.GetTransform().IsChildOf(obj->GetTransform()))
                Error(step.Line, "tap-object: the first collider under \"" + tap.Name + "\" is \"" +
                                     other.Name() + "\"'s");
        }
    Generate({At(time, engine::PointerPhase::Down, point),
              At(time + InputScript::TapSeconds, engine::PointerPhase::Up, point)});
}

// Drags vertically through the screen's centre, half of Dy on either side: on a screen 800 high, a
// Dy of 200 goes from y = 300 to y = 500, and a negative Dy runs the other way.
void HeadlessRunner::DragList(const InputScript::DragList& drag, double time)
{
    const engine::Screen& screen = _runtime->App().GetScreen();
    const engine::Vector2 centre{static_cast<float>(screen.Width) / 2.0f,
                                 static_cast<float>(screen.Height) / 2.0f};
    const engine::Vector2 from = centre - engine::Vector2{0.0f, static_cast<float>(drag.Dy) / 2.0f};
    const engine::Vector2 to = centre + engine::Vector2{0.0f, static_cast<float>(drag.Dy) / 2.0f};
    const int moves = std::max(1, static_cast<int>(std::ceil(drag.Seconds * 60.0 - 1e-9)));
    std::vector<Generated> events;
    events.push_back(At(time, engine::PointerPhase::Down, from));
    for (int m = 1; m <= moves; ++m)
    {
        const double f = static_cast<double>(m) / moves;
        events.push_back(At(time + drag.Seconds * f, engine::PointerPhase::Move,
                            from + (to - from) * static_cast<float>(f)));
    }
    events.push_back(At(time + drag.Seconds, engine::PointerPhase::Up, to));
    Generate(std::move(events));
}

// Reports a problem without stopping the run; _error, which is kept for a failed start, stays
// untouched.
void HeadlessRunner::Error(int line, const std::string& message)
{
    engine::Log::Warning("input script line " + std::to_string(line) + ": " + message);
    _runtime->App().Events().Write("error", {{"line", line}, {"message", message}});
}

// Delivers everything due by the frame's start. At 1/30 s per frame, the 60-a-second moves of a
// gesture arrive about two to a frame, each under its own _scriptNow.
void HeadlessRunner::DeliverDue(double start, std::int64_t frame)
{
    static const std::vector<InputScript::Step> NoSteps;
    const std::vector<InputScript::Step>& steps = _script ? _script->Steps() : NoSteps;
    // Lets through an event due exactly at the frame's start when rounding puts it a hair later.
    constexpr double Slack = 1e-9;
    while (true)
    {
        if (_waiting)
        {
            const auto& step = steps[_next];
            const double due = step.Time + _shift;
            const double timeout = std::get<InputScript::WaitIdle>(step.What).Timeout;
            // The frames since the wait began have run: what they started counts.
            if (frame > _waitFrame)
            {
                const char* busy = engine::ScriptProbe::BusyReason();
                // The timeout counts from the moment the wait fell due. Running out of time adds
                // an error, but the script goes on as if the game had come to rest.
                const bool timedOut = busy != nullptr && start - due >= timeout - Slack;
                if (busy == nullptr || timedOut)
                {
                    if (timedOut)
                    {
                        char seconds[32];
                        std::snprintf(seconds, sizeof seconds, "%g", timeout);
                        Error(step.Line, std::string("wait-idle: the game is not at rest after ") + seconds +
                                             " s (" + busy + ")");
                    }
                    // Later steps keep their distance from the wait. One due at 2.0 s that ends
                    // with the frame starting at 3.5 s adds 1.5, so a step written for 2.5 s comes
                    // at 4.0 s.
                    _shift += start - due;
                    _lastCarried = start;
                    _waiting = false;
                    ++_next;
                }
            }
        }
        // An open wait holds back script steps but not generated events, so a gesture already
        // begun can finish. HUGE_VAL means nothing is left on that side.
        const double stepTime = (!_waiting && _next < steps.size()) ? steps[_next].Time + _shift : HUGE_VAL;
        const double generatedTime = _generated.empty() ? HUGE_VAL : _generated.front().Time;
        const double due = std::min(stepTime, generatedTime);
        if (!(due <= start + Slack)) return;
        _scriptNow = due;
        // On a tie the generated event goes first, so an earlier gesture's up precedes a new
        // gesture's down at the same moment.
        if (generatedTime <= stepTime)
        {
            _runtime->App().GetInput().PushPointer(_generated.front().Event);
            _generated.erase(_generated.begin());
            _lastCarried = std::max(_lastCarried, due);
            continue;
        }
        const auto& step = steps[_next];
        if (std::holds_alternative<InputScript::WaitIdle>(step.What))
        {
            // _next stays on this step until the wait ends. The loop goes round again for
            // generated events already due, while _waitFrame keeps the wait open until a frame has
            // run.
            _waiting = true;
            _waitFrame = frame;
            continue;
        }
        Deliver(step, due);
        _lastCarried = std::max(_lastCarried, due);
        ++_next;
    }
}

double HeadlessRunner::EndMoment() const
{
    const double clockEnd = _script ? _script->Duration() + _shift : 0.0;
    double end = std::max(clockEnd, _lastCarried);
    for (const Generated& g : _generated)
        end = std::max(end, g.Time);
    return end;
}

std::int64_t HeadlessRunner::Run()
{
    if (!_runtime) return 0;
    const std::size_t stepCount = _script ? _script->Steps().size() : 0;
    std::int64_t frame = 0;
    while (!_runtime->QuitRequested())
    {
        if (_options.Frames)
        {
            if (frame >= _frames) break;
        }
        else if (!_script)
        {
            if (frame >= DefaultFramesWithoutScript) break;
        }
        else
        {
            // Without a frame count the run goes on while commands remain, then for one second
            // after the script's last moment.
            const bool pending = _next < stepCount || _waiting || !_generated.empty();
            // Worked out anew each pass, since waits and gestures can move the end. With an end at
            // 2 s and 60 frames a second this gives 180; frame 180, starting at 3 s, still runs,
            // so Run returns 181 unless the game quits sooner.
            const auto last =
                static_cast<std::int64_t>(std::ceil((EndMoment() + 1.0) / _options.FrameTime - 1e-6));
            if (!pending && frame > last) break;
        }
        // Frame `frame + 1` starts at frame x FrameTime.
        const double start = static_cast<double>(frame) * _options.FrameTime;
        // Input goes in first so that this frame can act on it. A Quit step delivered here still
        // lets the frame run, as the loop checks for it only at its top.
        DeliverDue(start, frame);
        _scriptNow = start;
        _runtime->Frame(_options.FrameTime);
        ++frame;
    }
    return frame;
}

void HeadlessRunner::Finish()
{
    if (!_runtime) return;
    // Work the game finishes in the background (a save) is recorded before the log's end.
    engine::ScriptProbe::Settle();
    _runtime->Shutdown();
}

// Only a failed start gives 1; problems in script steps are reported during the run and the result
// is still 0.
int RunHeadless(const engine::RunOptions& options, const engine::SceneFactory& factory)
{
    HeadlessRunner runner(options);
    if (!runner.Start(factory))
    {
        std::fprintf(stderr, "quorlet: %s\n", runner.Error().c_str());
        return 1;
    }
    const std::int64_t frames = runner.Run();
    runner.Finish();
    engine::Log::Info("Headless run finished after " + std::to_string(frames) + " frames");
    return 0;
}

} // namespace platform::headless
