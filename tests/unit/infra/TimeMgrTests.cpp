#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "infra/timers/TimeMgr.h"

namespace
{

// An engine with a scheduler on the scene, stepped one fixed step (0.02 s) per frame.
class Timers : public ::testing::Test
{
protected:
    Timers() : timers(_engine.GetScene().CreateGameObject("TimeMgr").AddComponent<TimeMgr>()) {}

    // Runs frames until `steps` fixed steps have passed since the test began.
    void StepTo(std::int64_t steps)
    {
        while (_engine.GetTime().FixedStepCount() < steps)
            _engine.Frame(engine::Time::DefaultFixedDeltaTime);
    }
    std::int64_t Step() const { return _engine.GetTime().FixedStepCount(); }

    // A callback that records the fixed step at which it ran.
    TimeMgr::CallBack Recorder(std::vector<std::int64_t>& at)
    {
        return [this, &at] { at.push_back(Step()); };
    }

    engine::LogCapture log;
    engine::Engine _engine;
    TimeMgr& timers;
};

} // namespace

TEST_F(Timers, AOneShotFiresOnTheStepThatReachesItsDelayAndIsGone)
{
    struct Case
    {
        float delay;
        std::int64_t step;
    };
    // Whole numbers of steps are met exactly, however long the delay (0.02 is not exact in
    // binary, so a plain float countdown would fire a step late at 1 s and drift after that).
    const Case cases[] = {{0.5f, 25}, {0.0f, 1},  {0.01f, 1},  {0.02f, 1},
                          {0.03f, 2}, {1.0f, 50}, {3.0f, 150}, {60.0f, 3000}};
    std::vector<std::vector<std::int64_t>> fired(std::size(cases));
    std::vector<TimeMgr::CallBack> callbacks;
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        callbacks.push_back(Recorder(fired[i]));
        timers.AddTask(cases[i].delay, false, callbacks.back(), false);
    }
    StepTo(3100);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(fired[i], std::vector<std::int64_t>{cases[i].step}) << "delay " << cases[i].delay;
        EXPECT_FALSE(timers.ContainsTask(callbacks[i]));
    }
    EXPECT_EQ(timers.TaskCount(), 0u);
}

TEST_F(Timers, ARepeatingTaskFiresEveryPeriodAndAtMostOncePerStep)
{
    std::vector<std::int64_t> every5, everyStep, now;
    timers.AddTask(0.1f, true, Recorder(every5), false);
    timers.AddTask(std::make_shared<TimeTask>(0.001f, Recorder(everyStep), false)); // shorter than a step
    timers.AddTask(0.06f, true, Recorder(now), true);                               // also at once
    StepTo(15);
    EXPECT_EQ(every5, (std::vector<std::int64_t>{5, 10, 15}));
    EXPECT_EQ(everyStep.size(), 15u);
    EXPECT_EQ(now, (std::vector<std::int64_t>{0, 3, 6, 9, 12, 15}));
    EXPECT_EQ(timers.TaskCount(), 3u);
}

TEST_F(Timers, APausedTaskKeepsTheTimeItHadLeft)
{
    std::vector<std::int64_t> fired;
    TimeMgr::CallBack cb = Recorder(fired);
    timers.AddTask(0.5f, false, cb, false);
    StepTo(10); // 15 steps left
    EXPECT_TRUE(timers.PauseTask(cb));
    StepTo(100);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(timers.ResumeTask(cb));
    StepTo(200);
    EXPECT_EQ(fired, std::vector<std::int64_t>{115});
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Timers, PauseAndResumeOfUnknownCallbacks)
{
    TimeMgr::CallBack unknown = [] {};
    // No tasks at all, or no callback: false without a message.
    EXPECT_FALSE(timers.PauseTask(unknown));
    EXPECT_FALSE(timers.ResumeTask(unknown));
    timers.AddTask(
        1.0f, false, [] {}, false);
    EXPECT_FALSE(timers.PauseTask(nullptr));
    EXPECT_TRUE(log.Entries().empty());
    // Tasks, but none with that callback: logged.
    EXPECT_FALSE(timers.PauseTask(unknown));
    EXPECT_FALSE(timers.ResumeTask(unknown));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].Message, "没有找到该任务，暂停失败");
    EXPECT_EQ(log.Entries()[1].Message, "没有找到该任务，继续失败");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(Timers, TasksAreTheSameByObjectAndFoundByCallback)
{
    std::vector<std::int64_t> fired;
    TimeMgr::CallBack cb = Recorder(fired);
    auto task = std::make_shared<TimeTask>(0.1f, false, cb, false);
    timers.AddTask(task);
    timers.AddTask(task);
    EXPECT_EQ(timers.TaskCount(), 1u);

    // A second task with the same callback is kept; RemoveTask takes the first only.
    timers.AddTask(0.3f, false, cb, false);
    EXPECT_EQ(timers.TaskCount(), 2u);
    EXPECT_TRUE(timers.RemoveTask(cb));
    EXPECT_TRUE(timers.ContainsTask(cb));
    StepTo(20);
    EXPECT_EQ(fired, std::vector<std::int64_t>{15});
    EXPECT_FALSE(timers.RemoveTask(cb));
    EXPECT_FALSE(timers.ContainsTask(nullptr));

    timers.AddTask(1.0f, true, cb, false);
    timers.AddTask(
        1.0f, true, [] {}, false);
    timers.ClearAllTask();
    EXPECT_EQ(timers.TaskCount(), 0u);
}

TEST_F(Timers, ACallbackThatThrowsIsLoggedAndTheTickGoesOn)
{
    std::vector<std::int64_t> before, after, repeatingThrows;
    timers.AddTask(0.02f, false, Recorder(before), false);
    timers.AddTask(
        0.02f, false, [] { throw std::runtime_error("reward callback failed"); }, false);
    timers.AddTask(
        0.02f, true,
        [&]
        {
            repeatingThrows.push_back(Step());
            throw std::logic_error("again");
        },
        false);
    timers.AddTask(0.02f, false, Recorder(after), false);
    StepTo(3);
    EXPECT_EQ(before, std::vector<std::int64_t>{1});
    EXPECT_EQ(after, std::vector<std::int64_t>{1});
    EXPECT_EQ(repeatingThrows, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "action通知异常-->reward callback failed"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
    EXPECT_EQ(timers.TaskCount(), 1u); // the thrower that repeats stays
}

TEST_F(Timers, ATaskAddedByACallbackIsVisitedInTheSameStep)
{
    std::vector<std::int64_t> inner, later;
    timers.AddTask(
        0.1f, false,
        [&]
        {
            timers.AddTask(0.0f, false, Recorder(inner), false);  // due at once: this very step
            timers.AddTask(0.04f, false, Recorder(later), false); // counted down from this step
        },
        false);
    StepTo(10);
    EXPECT_EQ(inner, std::vector<std::int64_t>{5});
    EXPECT_EQ(later, std::vector<std::int64_t>{6});
}

TEST_F(Timers, CallbacksThatRemoveTasksDuringTheStepSkipNoOne)
{
    std::vector<std::int64_t> a, c;
    TimeMgr::CallBack first = Recorder(a);
    TimeMgr::CallBack third = Recorder(c);
    TimeMgr::CallBack selfRemoving;
    int selfRuns = 0;
    selfRemoving = [&]
    {
        ++selfRuns;
        timers.RemoveTask(selfRemoving); // drops the task whose callback is running now
        timers.RemoveTask(first);        // and one that already ran in this step
    };
    timers.AddTask(0.02f, true, first, false);
    timers.AddTask(0.02f, true, selfRemoving, false);
    timers.AddTask(0.02f, true, third, false);
    StepTo(3);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(a, std::vector<std::int64_t>{1});
    EXPECT_EQ(c, (std::vector<std::int64_t>{1, 2, 3})); // not skipped in step 1
    EXPECT_EQ(timers.TaskCount(), 1u);

    // Clearing from inside a callback ends every task after this step.
    timers.AddTask(
        0.02f, true, [&] { timers.ClearAllTask(); }, false);
    StepTo(5);
    EXPECT_EQ(c, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(timers.TaskCount(), 0u);
}

TEST_F(Timers, TheSchedulerSurvivesSceneLoadsAndStopsWhenDestroyed)
{
    int runs = 0;
    timers.AddTask(
        0.02f, true, [&] { ++runs; }, false);
    _engine.GetScene().UnloadScene();
    StepTo(2);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(timers.GetGameObject().IsPersistent());

    _engine.GetScene().DestroyImmediate(&timers.GetGameObject());
    EXPECT_TRUE(TimeMgr::IsDestoried);
    EXPECT_EQ(TimeMgr::Instance(), nullptr);
    StepTo(5);
    EXPECT_EQ(runs, 2);
}

namespace
{
struct Blinker : engine::Component
{
    int blinks = 0;
    void Blink() { ++blinks; }
};
} // namespace

TEST_F(Timers, ATaskOfADestroyedComponentIsLoggedInsteadOfCalled)
{
    auto& object = _engine.GetScene().CreateGameObject("Blinker");
    Blinker& blinker = object.AddComponent<Blinker>();
    TimeMgr::CallBack blink{&blinker, &Blinker::Blink};
    timers.AddTask(0.02f, true, blink, false);
    StepTo(2);
    EXPECT_EQ(blinker.blinks, 2);
    _engine.GetScene().DestroyImmediate(&object);
    StepTo(4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "action通知异常-->the callback's object has been destroyed"));
    EXPECT_TRUE(timers.RemoveTask(blink)); // still found by its identity
}
