#include "infra/timers/TimeTask.h"

#include <cmath>
#include <utility>

namespace
{
// A delay that is not a number would never count down to zero; it fires at the next step.
float Sane(float seconds)
{
    return std::isnan(seconds) ? 0.0f : seconds;
}
} // namespace

TimeTask::TimeTask(float timeDelay, bool repeat, CallBack timeTaskCallBack, bool executeNow)
    : _timeDelay(Sane(timeDelay)), _timeDelayOnly(Sane(timeDelay)), _repeat(repeat),
      _timeTaskCallBack(std::move(timeTaskCallBack)), _executeNow(executeNow)
{
}

TimeTask::TimeTask(float timeDelay, CallBack timeTaskCallBack, bool executeNow)
    : TimeTask(timeDelay, true, std::move(timeTaskCallBack), executeNow)
{
}

void TimeTask::timeDelay(float seconds)
{
    _timeDelay = Sane(seconds);
}
