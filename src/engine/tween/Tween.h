#pragma once
// A handle to one tween of the TweenManager, returned by every tween call, to set it up:
//
//   tweens.MoveLocal(obj, target, 1.0f).SetEase(EaseKind::InOutSine).SetDelay(0.2f)
//         .SetOnComplete([] { ... });
//   int id = tweens.Value(nullptr, 0.7f, 1.1f, 0.6f, step).SetLoopPingPong().Id();
//
// A handle is a plain value (manager and id). Once the tween has ended or been cancelled, or
// when the manager was full and refused it, the setters do nothing and Id() still returns the
// number it had (0 for a refused tween; no tween ever has id 0).

#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/EaseKind.h"

namespace engine
{

class TweenManager;

class Tween
{
public:
    Tween() = default;

    /// The tween's id, for Cancel and IsTweening; 0 when no tween was started.
    int Id() const { return _id; }
    /// True while the tween runs (waiting out its delay included).
    explicit operator bool() const;

    Tween& SetEase(EaseKind ease);
    /// Waits `seconds` of game time before the tween starts; its start values are taken then.
    Tween& SetDelay(float seconds);
    /// `passes` passes in all, each from the start again; -1: without end.
    Tween& SetLoopRestart(int passes = -1);
    /// `roundTrips` times forward and back again; -1: without end. One round trip is
    /// "there and back once".
    Tween& SetLoopPingPong(int roundTrips = -1);
    /// Called once when the tween starts, after its delay.
    Tween& SetOnStart(std::function<void()> onStart);
    /// Called at the start of every pass: the first (right after OnStart) and each loop.
    Tween& SetOnPassStart(std::function<void()> onPassStart);
    /// Called after every step with the tween's current value: the value of a value tween, the
    /// alpha of an alpha tween, the coordinate of a one-axis move, the angle of a rotation about
    /// an axis, and the eased share (0..1 as the curve gives it) for the others.
    Tween& SetOnUpdate(std::function<void(float)> onUpdate);
    /// Called once after the last step of the last pass (never for endless loops or cancelled
    /// tweens). It may start and cancel tweens, itself included.
    Tween& SetOnComplete(std::function<void()> onComplete);
    /// Start value instead of the one the tween would read when it starts.
    Tween& SetFrom(float from);
    Tween& SetFrom(Vector3 from);

private:
    friend class TweenManager;
    Tween(TweenManager* manager, int id) : _manager(manager), _id(id) {}

    TweenManager* _manager = nullptr;
    int _id = 0;
};

} // namespace engine
