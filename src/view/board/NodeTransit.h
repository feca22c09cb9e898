#pragma once
// The motion of one node view: it waves the node in and out of the screen depth when a board
// comes and goes, and turns, shakes, nudges and spins the node's body (the rotor) after moves.
// Every time, distance and ease comes from the tuning record (GameDef); every motion is a tween
// attached to the object it moves, and none of this runs every frame.
//
//   Init()                         after the checkmark is made: finds the board's sound relay
//                                  and the checkmark (the body's first child, if any)
//   WaveIn(i, n, done, speed, delayScale)
//                                  jumps WaveInTravel along +z, fades every colouriser of the
//                                  node at once, then after WaveInMoveDelayOffsetScale * i / n
//                                  + WaveInMoveDelayStart * delayScale moves home (NodeEnter
//                                  sound WaveInAudioDelay after it starts) while the colours
//                                  return; `done` when home
//   WaveOut(i, n, speed, delayScale, done, playSound)
//                                  moves WaveOutTravel along +z and fades out; any running
//                                  motion of the node (a wave-in) is cancelled first
//   Rotate90 / Shake(dir, done)    a quarter turn (out back) / a 30 degree shake of the body,
//                                  each with a slight push towards dir
//   SlightRotate(dir, arcLength)   a tilt of 7.5 / arcLength degrees, there and back
//   PushDown()                     the body pressed 0.1 into the board and back
//   RotateFast(dir)                the winning spin: 900 degrees, cancelling the body's tweens
//   SlightPush(dir)                the body nudged 0.05 towards dir and back (spring)
//
// `i` is the node's index in its wave and `n` the number of items; `speed` multiplies the
// durations and `delayScale` the base delay. Zero durations apply their end state at once.

#include <functional>
#include <vector>

#include "core/data/Direction.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/EaseKind.h"

namespace View::Control
{
class GameBoardAudio;
}

namespace View::Tween
{

class NodeTransit : public engine::Component
{
public:
    // Views of the tuning record.
    float NodeRotateTime() const;
    float WaveInTravel() const;
    float WaveInAudioDelay() const;
    float WaveInMoveDelayStart() const;
    float WaveInMoveDelayOffsetScale() const;
    float WaveInTime() const;
    engine::EaseKind WaveInMoveEase() const;
    engine::EaseKind WaveInColorEase() const;
    float WaveOutTravel() const;
    float WaveOutAudioDelay() const;
    float WaveOutMoveDelayStart() const;
    float WaveOutMoveDelayOffsetScale() const;
    float WaveOutTime() const;
    engine::EaseKind WaveOutMoveEase() const;
    engine::EaseKind WaveOutColorEase() const;

    void Init();
    void WaveIn(int delay, int maxDelay, std::function<void()> onComplete, float animationSpeed = 1.0f,
                float delayScale = 1.0f);
    void WaveOut(int delay, int maxDelay, float animationSpeed, float delayScale,
                 std::function<void()> onComplete, bool playSound);
    void Rotate90(Core::Data::Direction dir, std::function<void()> onComplete);
    void Shake(Core::Data::Direction dir, std::function<void()> onComplete);
    void SlightRotate(Core::Data::Direction dir, int arcLength);
    void PushDown();
    void RotateFast(Core::Data::Direction dir);
    void SlightPush(Core::Data::Direction dir);

    // The node's rotating body (the object of the first active colouriser below the node),
    // and its checkmark; either may be absent.
    engine::GameObject* Rotor() const;
    engine::GameObject* Checkmark() const;
    // Points the body at another object (the final node shows one of two bodies).
    void SetRotor(engine::GameObject* rotor);

    // The wave delay of item `delay` of `maxDelay`: offsetScale * delay / maxDelay + start * scale.
    static float WaveDelay(float offsetScale, int delay, int maxDelay, float start, float delayScale);

protected:
    void Awake() override;

private:
    void TurnBody(Core::Data::Direction axisDir, float degrees, float time, engine::EaseKind ease,
                  int roundTrips, std::function<void()> onComplete);

    engine::Handle<View::Control::GameBoardAudio> _gameAudio;
    engine::Handle<engine::GameObject> _rotor;
    engine::Handle<engine::GameObject> _checkmark;
    // The colour tweens of the last wave-in, which a wave-out stops.
    std::vector<int> _waveInColors;
};

} // namespace View::Tween
