#pragma once
// Frame and fixed-step time. The platform gives the frame time (`Engine::Frame(dt)`); the
// headless runner passes a constant, so tests are deterministic.
//
// Fixed steps: the scaled frame time goes into an accumulator; every whole `FixedDeltaTime`
// (0.02 s) owed runs one fixed step, at most `MaxFixedStepsPerFrame` (8) per frame. Whole steps
// still owed after that are dropped (a slow frame must not make the next one slower); the
// fraction of a step is kept.
//
// Inside a fixed step `DeltaTime()` is the fixed step, as components expect in FixedUpdate.

#include <cstdint>

namespace engine
{

class Time
{
public:
    static constexpr float DefaultFixedDeltaTime = 0.02f;
    static constexpr int MaxFixedStepsPerFrame = 8;

    /// Scaled frame time in seconds (the fixed step inside a fixed step).
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    /// The frame time as the platform measured it, ignoring the time scale.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);

    /// Scaled seconds since the engine started (at the fixed step's time inside a fixed step).
    double Elapsed() const { return _inFixedStep ? _fixedElapsed : _elapsed; }
    double UnscaledElapsed() const { return _unscaledElapsed; }
    /// Scaled seconds covered by the fixed steps run so far.
    double FixedElapsed() const { return _fixedElapsed; }

    /// Frames begun so far; the first frame is frame 1.
    std::int64_t FrameCount() const { return _frameCount; }
    /// Fixed steps run so far.
    std::int64_t FixedStepCount() const { return _fixedStepCount; }

    float TimeScale() const { return _timeScale; }
    /// Game speed factor (0 pauses the game clock; unscaled times go on). Negative or
    /// non-finite values are treated as 0.
    void SetTimeScale(float scale);

    bool InFixedStep() const { return _inFixedStep; }

    // Driven by the engine's frame loop.
    /// Starts a frame of `unscaledDeltaTime` seconds (negative or non-finite counts as 0) and
    /// returns the number of fixed steps it owes.
    int BeginFrame(float unscaledDeltaTime);
    void BeginFixedStep();
    void EndFixedStep();

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = DefaultFixedDeltaTime;
    float _timeScale = 1.0f;
    double _elapsed = 0.0;
    double _unscaledElapsed = 0.0;
    double _fixedElapsed = 0.0;
    double _accumulator = 0.0;
    std::int64_t _frameCount = 0;
    std::int64_t _fixedStepCount = 0;
    bool _inFixedStep = false;
};

} // namespace engine
