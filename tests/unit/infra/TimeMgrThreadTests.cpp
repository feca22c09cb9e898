// The hand-over from other threads (the advertising SDK reports on its own thread). These run
// in the normal test build and under ThreadSanitizer (scripts/stages/30-tsan.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "infra/timers/TimeMgr.h"
#include "infra/tools/Singleton.h"

namespace
{

constexpr float Step = engine::Time::DefaultFixedDeltaTime;

class HandOver : public ::testing::Test
{
protected:
    HandOver() : timers(_engine.GetScene().CreateGameObject("TimeMgr").AddComponent<TimeMgr>()) {}

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            _engine.Frame(Step);
    }
    // Runs `work` on another thread and waits for it.
    template <class Work> static void OnAnotherThread(Work work)
    {
        std::thread thread(work);
        thread.join();
    }

    engine::LogCapture log;
    engine::Engine _engine;
    TimeMgr& timers;
    const std::thread::id mainThread = std::this_thread::get_id();
};

struct ProbeService : Singleton<ProbeService>
{
};

} // namespace

TEST_F(HandOver, StressTasksAddedFromAnotherThreadWhileTheLoopTicksRunOnceEachOnTheLoop)
{
    constexpr int Count = 3000;
    std::vector<int> runs(Count, 0); // written by callbacks only, so on the main loop only
    int offLoop = 0;
    int mainTasks = 0;
    std::atomic<bool> producing{true};

    std::thread producer(
        [&]
        {
            for (int i = 0; i < Count; ++i)
            {
                const float delay = static_cast<float>(i % 7) * 0.01f;
                const bool executeNow = i % 5 == 0;
                const bool repeat = false;
                timers.AddTask(
                    delay, repeat,
                    [&, i]
                    {
                        if (std::this_thread::get_id() != mainThread) ++offLoop;
                        ++runs[static_cast<std::size_t>(i)];
                    },
                    executeNow);
                if (i % 50 == 0) std::this_thread::yield();
            }
            producing.store(false);
        });

    // The loop keeps ticking and changing the list itself meanwhile (at least once: on a busy
    // machine the producer may be done before the loop first looks).
    do
    {
        Frames(1);
        TimeMgr::CallBack own = [&] { ++mainTasks; };
        timers.AddTask(0.0f, false, own, false);
        timers.AddTask(1.0f, false, own, false);
        timers.RemoveTask(own); // the first of the two: it has not run yet
    } while (producing.load());
    producer.join();
    Frames(80);

    for (int i = 0; i < Count; ++i)
    {
        ASSERT_EQ(runs[static_cast<std::size_t>(i)], i % 5 == 0 ? 2 : 1) << "task " << i;
    }
    EXPECT_EQ(offLoop, 0);
    EXPECT_GT(mainTasks, 0);
    EXPECT_EQ(timers.TaskCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(HandOver, ARewardResultScheduledOffTheLoopArrivesOnTheLoopHalfASecondLater)
{
    Frames(3);
    std::vector<std::int64_t> deliveredAt;
    std::thread::id deliveredOn;
    OnAnotherThread(
        [&]
        {
            timers.AddTask(
                0.5f, false,
                [&]
                {
                    deliveredOn = std::this_thread::get_id();
                    deliveredAt.push_back(_engine.GetTime().FixedStepCount());
                },
                false);
        });
    Frames(40);
    EXPECT_EQ(deliveredAt, std::vector<std::int64_t>{3 + 25});
    EXPECT_EQ(deliveredOn, mainThread);
}

TEST_F(HandOver, RequestsFromAnotherThreadApplyInOrderAtTheNextTick)
{
    int runs = 0;
    TimeMgr::CallBack cb = [&] { ++runs; };
    OnAnotherThread(
        [&]
        {
            timers.AddTask(0.02f, true, cb, false);
            EXPECT_TRUE(timers.PauseTask(cb));     // queued behind the add
            EXPECT_FALSE(timers.ContainsTask(cb)); // cannot be answered off the loop
        });
    EXPECT_EQ(timers.TaskCount(), 0u); // nothing touched the list yet
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ContainsTask"));
    Frames(5);
    EXPECT_EQ(timers.TaskCount(), 1u);
    EXPECT_EQ(runs, 0); // added paused before it was ever counted down

    OnAnotherThread([&] { timers.ResumeTask(cb); });
    Frames(3);
    EXPECT_EQ(runs, 3);

    log.Clear();
    OnAnotherThread(
        [&]
        {
            timers.RemoveTask(cb);
            timers.PauseTask(cb); // no task left by then: logged at the tick
            timers.AddTask(0.02f, true, cb, false);
            timers.ClearAllTask();
        });
    Frames(3);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(timers.TaskCount(), 0u);
    EXPECT_FALSE(log.Contains("暂停失败")); // the list was empty: false without a message
}

TEST_F(HandOver, TheMainLoopIsTheThreadThatTicks)
{
    int runs = 0;
    TimeMgr::CallBack cb = [&] { ++runs; };
    OnAnotherThread(
        [&]
        {
            Frames(1); // this thread now runs the loop: its calls change the list at once
            timers.AddTask(0.02f, false, cb, true);
            EXPECT_EQ(runs, 1);
            EXPECT_TRUE(timers.ContainsTask(cb));
            Frames(1);
            EXPECT_EQ(runs, 2);
        });
    // The thread that made the scheduler is now another thread: its changes wait for a tick.
    timers.AddTask(0.0f, false, cb, false);
    EXPECT_EQ(timers.TaskCount(), 0u);
    OnAnotherThread([&] { Frames(1); });
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(HandOver, InstanceIsTheSameObjectFromEveryThread)
{
    ProbeService* main = ProbeService::Instance();
    ASSERT_NE(main, nullptr);
    std::vector<ProbeService*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        threads.emplace_back(
            [&seen, i]
            {
                for (int k = 0; k < 1000; ++k)
                    seen[i] = ProbeService::Instance();
            });
    }
    for (auto& t : threads)
        t.join();
    for (ProbeService* p : seen)
        EXPECT_EQ(p, main);
}
