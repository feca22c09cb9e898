#pragma once
// The game's rules for starting tweens, on top of the engine's tween library:
//
//   DefaultEase              the ease of a transition whose description names none (out quad);
//                            game code always passes an ease, so the library's own default
//                            never decides what a player sees
//   TweenCapacity            the simultaneous tweens the game needs (30 000: a list of boards
//                            waving in at once); EnsureTweenCapacity(tweens) sets it
//   IsZeroTime(t)            t below the smallest positive float (NaN included)
//   MoveLocal, Move, MoveLocalAxis, Scale, RotateAround, Alpha, Value, DelayedCall
//                            start a tween that keeps the zero-time rule: a transition of no
//                            time and no delay applies its end state at once, inside the call
//                            (then its OnStart and OnComplete run, in that order), and returns
//                            id 0; with a delay, it applies its end state the frame the delay
//                            runs out. A back-and-forth transition of no time ends where it
//                            began. Otherwise the returned id names the running tween. A tween
//                            the library refuses (all slots taken) also applies its end state
//                            at once, so that no completion a board waits for is lost.
//
//   int id = Rules::MoveLocal(Tweens(), obj, home, def.WaveInTime * speed,
//                             {.Delay = moveDelay, .Ease = def.WaveInMoveEase, .OnComplete = done});

#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/EaseKind.h"
#include "engine/tween/TweenManager.h"

namespace engine
{
class GameObject;
}

namespace View::Tween::Rules
{

inline constexpr engine::EaseKind DefaultEase = engine::EaseKind::OutQuad;
inline constexpr int TweenCapacity = 30000;

// Raises the manager's capacity to `capacity` (never lowers it).
void EnsureTweenCapacity(engine::TweenManager& tweens, int capacity = TweenCapacity);

bool IsZeroTime(float time);

struct TweenSetup
{
    float Delay = 0.0f;
    engine::EaseKind Ease = DefaultEase;
    // Back and forth this many times (one is "there and back once"); -1 without end; 0 one way.
    int RoundTrips = 0;
    std::function<void()> OnStart;
    std::function<void()> OnComplete;
};

int MoveLocal(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 to, float time,
              TweenSetup setup = {});
int Move(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 to, float time,
         TweenSetup setup = {});
// One local coordinate (axis 0 x, 1 y, 2 z).
int MoveLocalAxis(engine::TweenManager& tweens, engine::GameObject& target, int axis, float to, float time,
                  TweenSetup setup = {});
int Scale(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 to, float time,
          TweenSetup setup = {});
// `degrees` about `localAxis`, from the local rotation the object has when the tween starts.
int RotateAround(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 localAxis,
                 float degrees, float time, TweenSetup setup = {});
// The alpha of the object's materials and all its descendants'.
int Alpha(engine::TweenManager& tweens, engine::GameObject& target, float to, float time,
          TweenSetup setup = {});
// A plain value; `onStep` gets every value (the end value at once for no time).
int Value(engine::TweenManager& tweens, engine::GameObject* target, float from, float to, float time,
          std::function<void(float)> onStep, TweenSetup setup = {});
// Local Euler angles to `eulerDegrees`, each axis the short way.
int RotateLocal(engine::TweenManager& tweens, engine::GameObject& target, engine::Vector3 eulerDegrees,
                float time, TweenSetup setup = {});
// `action` after `delay` seconds; at once, inside the call, for no delay.
int DelayedCall(engine::TweenManager& tweens, engine::GameObject* target, float delay,
                std::function<void()> action);

} // namespace View::Tween::Rules
