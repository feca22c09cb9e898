#include "engine/time/Time.h"

#include <cmath>

namespace engine
{

void Time::SetFixedDeltaTime(float seconds)
{
    if (std::isfinite(seconds) && seconds > 0.0f) _fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale)
{
    _timeScale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}

int Time::BeginFrame(float unscaledDeltaTime)
{
    const float dt =
        (std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f) ? unscaledDeltaTime : 0.0f;
    ++_frameCount;
    _unscaledDeltaTime = dt;
    _deltaTime = dt * _timeScale;
    _unscaledElapsed += dt;
    _elapsed += _deltaTime;

    // A tiny tolerance so that frames of exactly one step (0.02 s as a float) run one step.
    const double step = _fixedDeltaTime;
    const double tolerance = step * 1e-6;
    _accumulator += _deltaTime;
    int steps = 0;
    double acc = _accumulator;
    while (acc + tolerance >= step && steps < MaxFixedStepsPerFrame)
    {
        acc -= step;
        ++steps;
    }
    if (acc + tolerance >= step) acc = std::fmod(acc, step); // drop the whole steps still owed
    if (acc < 0.0) acc = 0.0;
    _accumulator = acc;
    return steps;
}

void Time::BeginFixedStep()
{
    _inFixedStep = true;
    _fixedElapsed += _fixedDeltaTime;
    ++_fixedStepCount;
}

void Time::EndFixedStep()
{
    _inFixedStep = false;
}

} // namespace engine
