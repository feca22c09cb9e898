#pragma once
// The wave-in and wave-out of one lattice line or grid point. The lattice travels a third of
// the nodes' wave distance on the way in and two thirds on the way out, and starts its wave-in
// 0.4 s (times the delay scale) after it is called; its colours are the lattice's own business.
//
//   WaveIn(i, n, dir, ease, speed, delayScale)   jumps dir * WaveInTravel / 2 in its own
//       space, then moves home over WaveInTime * speed after
//       WaveInMoveDelayOffsetScale * i / n + 0.4 * delayScale
//   WaveOut(i, n, dir, ease, speed, delayScale)  moves dir * WaveOutTravel over
//       WaveOutTime * speed after WaveOutMoveDelayOffsetScale * i / n
//
// Lines pass their line number as i, grid points row + column (a diagonal wave from row 0,
// column 0). Zero durations apply their end state at once.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/EaseKind.h"

namespace View::Tween
{

class GridTransit : public engine::Component
{
public:
    float WaveInTravel() const; // GameDef::WaveInTravel / 1.5
    float WaveInMoveDelayStart() const { return 0.4f; }
    float WaveInMoveDelayOffsetScale() const;
    float WaveInTime() const;
    float WaveOutTravel() const; // GameDef::WaveOutTravel / 1.5
    float WaveOutMoveDelayStart() const { return 0.0f; }
    float WaveOutMoveDelayOffsetScale() const;
    float WaveOutTime() const;
    engine::EaseKind WaveInMoveEase() const;
    engine::EaseKind WaveInColorEase() const;
    engine::EaseKind WaveOutMoveEase() const;
    engine::EaseKind WaveOutColorEase() const;

    // Each returns the id of the movement's tween (0 when it applied at once).
    int WaveIn(float delay, float maxDelay, engine::Vector3 dir, engine::EaseKind ease, float animationSpeed,
               float delayScale);
    int WaveOut(float delay, float maxDelay, engine::Vector3 dir, engine::EaseKind ease, float animationSpeed,
                float delayScale);
};

} // namespace View::Tween
