/*
 * Starts tweens so that a transition's end value and callbacks still arrive when no tween can run.
 * The movers hand Run two lambdas, one setting the end value directly and one asking the
 * TweenManager for a tween. Run takes the direct way when there is no time to fill or the manager
 * refuses; otherwise it puts ease, delay, loops and callbacks on the new tween. The result is the
 * tween's id, or 0 when the work is already done. DelayedCall follows the same pattern without
 * Run, having no end value.
 */
#include "view/tuning/TweenRules.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace View::Tween::Rules
{

namespace
{

// Logs an exception instead of passing it on, so a failing start action cannot keep the completion
// from running. An empty function is skipped first, since calling it would throw and be logged as
// a failure.
void Guarded(const char* what, const std::function<void()>& call)
{
    if (!call) return;
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        engine::Log::Error(std::string("A transition's ") + what + " action failed: " + e.what());
    }
    catch (...)
    {
        engine::Log::Error(std::string("A transition's ") + what + " action failed");
    }
}

// The end state now: the value itself (a back-and-forth ends where it began), then the start
// and completion actions, as the tween would have run them.
template <class ApplyEnd> void ApplyAtOnce(TweenSetup& setup, ApplyEnd&& applyEnd)
{
    if (setup.RoundTrips == 0) applyEnd();
    Guarded("start", setup.OnStart);
    // A negative RoundTrips loops endlessly and so has no completion to report; with 2, both
    // actions run and the value stays as it was.
    if (setup.RoundTrips >= 0) Guarded("completion", setup.OnComplete);
}

// On a 0 result the callbacks have run before the caller gets the id, so a completion action
// cannot count on the caller having stored it.
template <class ApplyEnd, class StartTween>
int Run(float time, TweenSetup& setup, ApplyEnd&& applyEnd, StartTween&& startTween)
{
    const bool noTime = IsZeroTime(time);
    // An endless back-and-forth of no time has nothing to show, whatever its delay.
    if (noTime && (IsZeroTime(setup.Delay) || setup.RoundTrips < 0))
    {
        // Time 0 with delay 0.5 and no round trips does not come here: it still gets a tween, so
        // the jump waits out its delay.
        ApplyAtOnce(setup, applyEnd);
        return 0;
    }
    engine::Tween tween = startTween();
    if (tween.Id() == 0)
    {
        // Refused by a full manager (logged there): better a jump than a board that waits for
        // a completion forever.
        ApplyAtOnce(setup, applyEnd);
        return 0;
    }
    tween.SetEase(setup.Ease);
    if (!IsZeroTime(setup.Delay)) tween.SetDelay(setup.Delay);
    if (setup.RoundTrips != 0) tween.SetLoopPingPong(setup.RoundTrips);
    // Moving the callbacks out is only possible past the refusal branch above, which still has to
    // call them.
    if (setup.OnStart) tween.SetOnStart(std::move(setup.OnStart));
    if (setup.OnComplete) tween.SetOnComplete(std::move(setup.OnComplete));
    return tween.Id();
}

} // namespace

void EnsureTweenCapacity(engine::TweenManager& tweens, int capacity)
{
    if (tweens.Capacity() < capacity) tweens.Init(capacity);
}

bool IsZeroTime(float time)
{
    // Negated so that NaN and infinity count as no time, along with 0 and negative values.
    return !(std::isfinite(time) && time > 0.0f);
}

int MoveLocal(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 to, float time,
              TweenSetup setup)
{
    return Run(
        time, setup, [&] { target.GetTransform().SetLocalPosition(to); },
        [&] { return tweens.MoveLocal(target, to, time); });
}

int Move(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 to, float time,
         TweenSetup setup)
{
    return Run(
        time, setup, [&] { target.GetTransform().SetPosition(to); },
        [&] { return tweens.Move(target, to, time); });
}

int MoveLocalAxis(engine::TweenManager& tweens, engine::GameObject& target, int axis, float to, float time,
                  TweenSetup setup)
{
    // Both lambdas use the clamped axis, which keeps the index into the vector within 0 to 2: -1
    // becomes 0, 5 becomes 2.
    const int a = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    return Run(
        time, setup,
        [&]
        {
            engine::Vector3 p = target.GetTransform().LocalPosition();
            p[a] = to;
            target.GetTransform().SetLocalPosition(p);
        },
        [&]
        {
            switch (a)
            {
            case 0:
                return tweens.MoveLocalX(target, to, time);
            case 1:
                return tweens.MoveLocalY(target, to, time);
            default:
                return tweens.MoveLocalZ(target, to, time);
            }
        });
}

int Scale(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 to, float time,
          TweenSetup setup)
{
    return Run(
        time, setup, [&] { target.GetTransform().SetLocalScale(to); },
        [&] { return tweens.Scale(target, to, time); });
}

int RotateAround(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 localAxis,
                 float degrees, float time, TweenSetup setup)
{
    return Run(
        time, setup,
        [&]
        {
            engine::Transform& tr = target.GetTransform();
            // Turns on from the current rotation, so two calls of 90 degrees add up to 180,
            // whereas RotateLocal sets absolute angles.
            tr.SetLocalRotation(tr.LocalRotation() * engine::AngleAxis(degrees, localAxis));
        },
        [&] { return tweens.RotateAround(target, localAxis, degrees, time); });
}

int RotateLocal(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 eulerDegrees,
                float time, TweenSetup setup)
{
    return Run(
        time, setup, [&] { target.GetTransform().SetLocalEulerAngles(eulerDegrees); },
        [&] { return tweens.RotateLocal(target, eulerDegrees, time); });
}

int Alpha(engine::TweenManager& tweens, engine::GameObject& target, float to, float time, TweenSetup setup)
{
    return Run(
        time, setup,
        [&]
        {
            target.ForEachInTree(
                [&](engine::GameObject& obj)
                {
                    for (const auto& component : obj.Components())
                        component->SetMaterialAlpha(to);
                });
        },
        [&] { return tweens.Alpha(target, to, time); });
}

int Value(engine::TweenManager& tweens, engine::GameObject* target, float from, float to, float time,
          std::function<void(float)> onStep, TweenSetup setup)
{
    return Run(
        time, setup,
        [&]
        {
            // Without a tween the listener gets one step, the end value, and none at all when
            // round trips are set.
            if (onStep) onStep(to);
        },
        [&] { return tweens.Value(target, from, to, time, onStep); });
}

int DelayedCall(engine::TweenManager& tweens, engine::GameObject* target, float delay,
                std::function<void()> action)
{
    if (IsZeroTime(delay))
    {
        Guarded("delayed", action);
        return 0;
    }
    engine::Tween tween = tweens.DelayedCall(target, delay, action);
    // The action was passed on without a move, so it is still callable here when the manager
    // refuses; it then runs early instead of never.
    if (tween.Id() == 0) Guarded("delayed", action);
    return tween.Id();
}

} // namespace View::Tween::Rules
