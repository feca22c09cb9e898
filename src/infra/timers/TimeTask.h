#pragma once
// One delayed or repeating callback of the timer scheduler (TimeMgr).
#include "infra/tools/Delegate.h"

class TimeMgr;

class TimeTask
{
public:
    using CallBack = Delegate<void()>;

    // A task that fires once after `timeDelay` seconds, or every `timeDelay` seconds when
    // `repeat` is set; with `executeNow` it also runs once when it is added.
    TimeTask(float timeDelay, bool repeat, CallBack timeTaskCallBack, bool executeNow);
    // A repeating task.
    TimeTask(float timeDelay, CallBack timeTaskCallBack, bool executeNow);

    // Seconds left until the next firing.
    float timeDelay() const { return static_cast<float>(_timeDelay); }
    void timeDelay(float seconds);
    // The full period; the time left is reset to it after a repeating task fires.
    float timeDelayOnly() const { return _timeDelayOnly; }
    bool repeat() const { return _repeat; }
    void repeat(bool value) { _repeat = value; }
    // A paused task does not count down.
    bool pause() const { return _pause; }
    void pause(bool value) { _pause = value; }
    // What the task runs; tasks are identified by it (the same target and function).
    const CallBack& timeTaskCallBack() const { return _timeTaskCallBack; }
    bool executeNow() const { return _executeNow; }
    void executeNow(bool value) { _executeNow = value; }

private:
    friend class TimeMgr;

    // The time left is counted in double: the fixed step (0.02 s) is not exact in float, and a
    // float count drifts by whole steps over a minute or two.
    double _timeDelay;
    float _timeDelayOnly;
    bool _repeat;
    CallBack _timeTaskCallBack;
    bool _pause = false;
    bool _executeNow;
};
