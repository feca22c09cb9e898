#include "infra/timers/TimeMgr.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "infra/tools/MyTools.h"

namespace
{
// A task is due when the time left is zero or less, give or take a thousandth of a step: the
// fixed step is not exact in binary (0.02 is 0.0199999995... as a float), and without this
// margin a delay of exactly 50 steps would fire on the 51st.
constexpr double DueMargin = 1e-3;
} // namespace

TimeMgr::TimeMgr() : m_MainThread(std::this_thread::get_id()) {}

void TimeMgr::WakeUp()
{
    Singleton<TimeMgr>::WakeUp();
    // The scheduler outlives scene loads whatever LoadSceneIsDestory says.
    GetGameObject().SetPersistent(true);
}

void TimeMgr::TearDown()
{
    Singleton<TimeMgr>::TearDown();
    taskList.reset();
    std::lock_guard lock(m_RequestLock);
    m_Requests.clear();
    m_HasRequests.store(false, std::memory_order_relaxed);
}

void TimeMgr::FixedUpdate()
{
    Tick(GetTime().FixedDeltaTime());
}

// ---- requests from other threads -------------------------------------------------------------

void TimeMgr::Queue(Request request)
{
    std::lock_guard lock(m_RequestLock);
    m_Requests.push_back(std::move(request));
    m_HasRequests.store(true, std::memory_order_release);
}

void TimeMgr::ApplyRequests()
{
    {
        std::lock_guard lock(m_RequestLock);
        m_TakenRequests.swap(m_Requests);
        m_HasRequests.store(false, std::memory_order_relaxed);
    }
    for (Request& request : m_TakenRequests)
    {
        switch (request.kind)
        {
        case Request::Kind::Add:
            AddNow(std::move(request.task));
            break;
        case Request::Kind::Remove:
            RemoveNow(request.callback);
            break;
        case Request::Kind::Pause:
            SetPausedNow(request.callback, true);
            break;
        case Request::Kind::Resume:
            SetPausedNow(request.callback, false);
            break;
        case Request::Kind::Clear:
            ClearNow();
            break;
        }
        if (!taskList) break; // a callback run by an added task destroyed the scheduler
    }
    m_TakenRequests.clear();
}

// ---- operations ------------------------------------------------------------------------------

void TimeMgr::AddTask(float timeDelay, bool repeat, CallBack timeTaskCallback, bool excuteNow)
{
    AddTask(std::make_shared<TimeTask>(timeDelay, repeat, std::move(timeTaskCallback), excuteNow));
}

void TimeMgr::AddTask(std::shared_ptr<TimeTask> taskToAdd)
{
    if (!taskToAdd) return;
    if (!OnMainThread())
    {
        Queue({Request::Kind::Add, std::move(taskToAdd), {}});
        return;
    }
    AddNow(std::move(taskToAdd));
}

bool TimeMgr::ContainsTask(const CallBack& action) const
{
    if (!OnMainThread())
    {
        engine::Log::Error(
            "TimeMgr::ContainsTask was called off the main loop's thread; it answers false there");
        return false;
    }
    if (!taskList || taskList->empty() || !action) return false;
    return std::any_of(taskList->begin(), taskList->end(),
                       [&](const Entry& e) { return !e.removed && e.task->timeTaskCallBack() == action; });
}

bool TimeMgr::RemoveTask(const CallBack& taskToRemove)
{
    if (!OnMainThread())
    {
        if (!taskToRemove) return false;
        Queue({Request::Kind::Remove, nullptr, taskToRemove});
        return true;
    }
    return RemoveNow(taskToRemove);
}

bool TimeMgr::PauseTask(const CallBack& taskToRemove)
{
    if (!OnMainThread())
    {
        if (!taskToRemove) return false;
        Queue({Request::Kind::Pause, nullptr, taskToRemove});
        return true;
    }
    return SetPausedNow(taskToRemove, true);
}

bool TimeMgr::ResumeTask(const CallBack& taskToRemove)
{
    if (!OnMainThread())
    {
        if (!taskToRemove) return false;
        Queue({Request::Kind::Resume, nullptr, taskToRemove});
        return true;
    }
    return SetPausedNow(taskToRemove, false);
}

void TimeMgr::ClearAllTask()
{
    if (!OnMainThread())
    {
        Queue({Request::Kind::Clear, nullptr, {}});
        return;
    }
    ClearNow();
}

std::size_t TimeMgr::TaskCount() const
{
    if (!taskList) return 0;
    return static_cast<std::size_t>(
        std::count_if(taskList->begin(), taskList->end(), [](const Entry& e) { return !e.removed; }));
}

// ---- the list, on the main loop --------------------------------------------------------------

void TimeMgr::AddNow(std::shared_ptr<TimeTask> task)
{
    if (!taskList) return;
    const bool present = std::any_of(taskList->begin(), taskList->end(),
                                     [&](const Entry& e) { return !e.removed && e.task == task; });
    if (!present) taskList->push_back({task, false});
    // `task` keeps the task, and so its callback, alive while the callback runs, whatever the
    // callback does to the list.
    if (task->executeNow()) MyTools::Notify(task->timeTaskCallBack());
}

TimeMgr::Entry* TimeMgr::FindEntry(const CallBack& action)
{
    if (!taskList || taskList->empty() || !action) return nullptr;
    for (Entry& e : *taskList)
    {
        if (!e.removed && e.task->timeTaskCallBack() == action) return &e;
    }
    return nullptr;
}

bool TimeMgr::RemoveNow(const CallBack& action)
{
    Entry* entry = FindEntry(action);
    if (entry == nullptr) return false;
    // During a tick the walk holds indices into the list, so the entry is only marked here.
    entry->removed = true;
    if (!m_Ticking) EraseRemoved();
    return true;
}

bool TimeMgr::SetPausedNow(const CallBack& action, bool paused)
{
    if (!taskList || taskList->empty() || !action) return false;
    Entry* entry = FindEntry(action);
    if (entry == nullptr)
    {
        engine::Log::Error(paused ? "没有找到该任务，暂停失败" : "没有找到该任务，继续失败");
        return false;
    }
    entry->task->pause(paused);
    return true;
}

void TimeMgr::ClearNow()
{
    if (!taskList) return;
    if (m_Ticking)
    {
        for (Entry& e : *taskList)
            e.removed = true;
    }
    else
    {
        taskList->clear();
    }
}

void TimeMgr::EraseRemoved()
{
    if (taskList) std::erase_if(*taskList, [](const Entry& e) { return e.removed; });
}

// ---- the tick --------------------------------------------------------------------------------

void TimeMgr::Tick(float deltaTime)
{
    if (!taskList) return;
    m_MainThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    if (m_HasRequests.load(std::memory_order_acquire))
    {
        ApplyRequests();
        if (!taskList) return;
    }
    const double due = static_cast<double>(deltaTime) * DueMargin;

    m_Ticking = true;
    // By index: a task added by a callback during the walk is visited in this tick. Entries
    // are only marked while the walk runs, so every index keeps naming the same task.
    for (std::size_t i = 0; i < taskList->size(); ++i)
    {
        if ((*taskList)[i].removed) continue;
        std::shared_ptr<TimeTask> task = (*taskList)[i].task; // alive while its callback runs
        if (task->_pause) continue;
        task->_timeDelay -= static_cast<double>(deltaTime);
        if (task->_timeDelay > due) continue;

        MyTools::Notify(task->_timeTaskCallBack);
        if (!taskList) return; // the callback destroyed the scheduler

        if (!task->_repeat)
        {
            (*taskList)[i].removed = true;
        }
        else
        {
            task->_timeDelay = task->_timeDelayOnly;
        }
    }
    m_Ticking = false;
    EraseRemoved();
}
