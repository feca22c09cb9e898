#pragma once
// The timer scheduler: delayed and repeating callbacks, counted down on the engine's fixed
// step (not on drawn frames) and run on the main loop through MyTools::Notify, so a callback
// that throws is logged and the tick goes on.
//
// Tasks are identified by their callback (a Delegate: the same target and function). The
// scheduler is created on first use, on the main loop's thread, and survives scene loads.
//
// Calls from other threads. The advertising SDK reports a rewarded video on its own thread and
// hands the result to the scheduler from there. Such calls never touch the task list: every
// change asked for off the main loop's thread (the thread that ticks) - AddTask, RemoveTask,
// PauseTask, ResumeTask, ClearAllTask - is put, under a mutex, on a request queue, and the tick
// applies the queued requests in order before it counts down. A queued AddTask with executeNow
// runs its callback then, on the main loop. RemoveTask, PauseTask and ResumeTask called off the
// main loop answer true ("queued"); whether they matched is decided (and a miss logged) at the
// tick. ContainsTask cannot be answered off the main loop and says false there, with an error.
//
// The tick itself takes no lock unless requests are waiting: it reads one atomic flag, set by
// the requesting thread after it queued (release) and read by the tick (acquire) before it
// takes the queue, so whatever a request refers to is visible when it is applied.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "infra/timers/TimeTask.h"
#include "infra/tools/Singleton.h"

class TimeMgr : public Singleton<TimeMgr>
{
public:
    using CallBack = TimeTask::CallBack;

    TimeMgr();

    // Builds a task from the arguments and adds it as below.
    void AddTask(float timeDelay, bool repeat, CallBack timeTaskCallback, bool excuteNow);
    // Appends the task unless it is none or already in the list (the same task object); then,
    // when its executeNow is set, runs its callback at once.
    void AddTask(std::shared_ptr<TimeTask> taskToAdd);

    // Whether some task has this callback.
    bool ContainsTask(const CallBack& action) const;
    // Removes the first task with this callback.
    bool RemoveTask(const CallBack& taskToRemove);
    // Pauses the first task with this callback; logs "没有找到该任务，暂停失败" when none has it
    // (and says false without a message when there are no tasks or the callback is none).
    bool PauseTask(const CallBack& taskToRemove);
    // Resumes it: it counts down again from the time it had left.
    bool ResumeTask(const CallBack& taskToRemove);
    void ClearAllTask();

    // Tasks in the list (queued requests not counted).
    std::size_t TaskCount() const;

    // One tick of `deltaTime` seconds; FixedUpdate runs it with the fixed step.
    void Tick(float deltaTime);

protected:
    void WakeUp() override;
    void TearDown() override;
    void FixedUpdate() override;

private:
    struct Entry
    {
        std::shared_ptr<TimeTask> task;
        bool removed = false; // taken out during a tick; erased when the tick ends
    };

    struct Request
    {
        enum class Kind
        {
            Add,
            Remove,
            Pause,
            Resume,
            Clear
        };
        Kind kind;
        std::shared_ptr<TimeTask> task;
        CallBack callback;
    };

    // The main loop's thread is the one that ticks (before the first tick: the one that made
    // the scheduler). Another thread never finds its own id here, so it always queues.
    bool OnMainThread() const
    {
        return std::this_thread::get_id() == m_MainThread.load(std::memory_order_relaxed);
    }
    void Queue(Request request);
    void ApplyRequests();

    void AddNow(std::shared_ptr<TimeTask> task);
    Entry* FindEntry(const CallBack& action);
    bool RemoveNow(const CallBack& action);
    bool SetPausedNow(const CallBack& action, bool paused);
    void ClearNow();
    void EraseRemoved();

    // The list goes when the scheduler is destroyed; later ticks do nothing. Tasks that end
    // during a tick are marked `removed` and erased when the tick ends.
    std::optional<std::vector<Entry>> taskList{std::in_place};
    bool m_Ticking = false;

    std::atomic<std::thread::id> m_MainThread;
    std::mutex m_RequestLock;
    std::vector<Request> m_Requests;      // guarded by m_RequestLock
    std::vector<Request> m_TakenRequests; // main loop only
    std::atomic<bool> m_HasRequests{false};
};
