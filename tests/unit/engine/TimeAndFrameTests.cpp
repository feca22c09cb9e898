// The clock, the fixed-step accumulator and the frame loop's phases and hooks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"

namespace
{

// BeginFrame adds the frame's time to what was left over and returns how many 0.02 s steps are
// due, at most eight.
TEST(Time, FixedStepsFollowTheAccumulatorAndAreCappedAtEight)
{
    struct Case
    {
        std::vector<float> frames;
        std::vector<int> steps;
    };
    // In the 0.05 s case the first frame pays for 2 steps and leaves 0.01 s; the next has 0.06 s,
    // enough for 3. After the 1 s stall 50 steps are due and 8 run; the following frame gives 1,
    // so the backlog is dropped, not caught up later. Zero, negative and NaN frame times give no
    // steps.
    const Case cases[] = {
        {{0.02f, 0.02f, 0.02f}, {1, 1, 1}},                     // the headless runner's frames
        {std::vector<float>(6, 1.0f / 60), {0, 1, 1, 1, 1, 1}}, // 60 fps: 0.1 s, 5 steps
        {{0.05f, 0.05f}, {2, 3}},                               // the half step carries over
        {{1.0f, 0.02f}, {8, 1}},                                // a stall: 42 steps dropped
        {{0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // A new clock for each case, because leftover time would change the next case's step
        // counts.
        engine::Time time;
        std::vector<int> steps;
        for (float dt : c.frames)
            steps.push_back(time.BeginFrame(dt));
        EXPECT_EQ(steps, c.steps) << "first frame " << c.frames.front();
    }
}

TEST(Time, ScaledAndUnscaledClocks)
{
    engine::Time time;
    time.BeginFrame(0.1f);
    // The scale applies from the next frame on: scaled time is 0.1 + 0.05 = 0.15, unscaled time
    // 0.1 + 0.1 = 0.2.
    time.SetTimeScale(0.5f);
    time.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(time.Elapsed(), 0.15, 1e-6);
    EXPECT_NEAR(time.UnscaledElapsed(), 0.2, 1e-6);
    EXPECT_EQ(time.FrameCount(), 2);
    // A negative scale is held at 0, so scaled time can stop but not run backwards.
    time.SetTimeScale(-3.0f);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    // Between BeginFixedStep and EndFixedStep, DeltaTime gives the step length even though the
    // time scale is 0 here.
    time.BeginFixedStep();
    EXPECT_TRUE(time.InFixedStep());
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.02f); // components in FixedUpdate see the step
    time.EndFixedStep();
    EXPECT_EQ(time.FixedStepCount(), 1);
}

TEST(Frame, PhasesRunInOrderAndHooksComeAndGo)
{
    engine::Engine engine;
    std::vector<std::string> order;
    struct Probe : engine::Component
    {
        // Null until the test sets it after AddComponent, which must happen before the first frame
        // because the callbacks use it unchecked.
        std::vector<std::string>* order = nullptr;
        void FixedUpdate() override { order->push_back("fixed"); }
        void Update() override
        {
            order->push_back("update");
            // A tween started now takes its first step in the next frame; a delayed destruction
            // of 0 happens at the end of this one.
            Tweens().DelayedCall(nullptr, 0.0f, [o = order] { o->push_back("tween"); });
        }
        void OnDestroy() override { order->push_back("destroy"); }
    };
    auto& probe = engine.GetScene().CreateGameObject("Probe").AddComponent<Probe>();
    probe.order = &order;
    // The hooks are added out of order on purpose: the phase decides when they run, not the order
    // of the AddHook calls.
    engine.AddHook(engine::FramePhase::EndOfFrame, [&] { order.push_back("end"); });
    const engine::HookId gestures =
        engine.AddHook(engine::FramePhase::Gestures, [&] { order.push_back("gestures"); });
    engine.AddHook(engine::FramePhase::Input, [&] { order.push_back("input"); });
    engine.AddHook(engine::FramePhase::FixedStep, [&] { order.push_back("fixed-hook"); });

    engine.Frame(0.02f);
    // One 0.02 s frame holds one fixed step, whose hook runs ahead of the components' FixedUpdate.
    // The tween started in Update is not due yet, so "tween" is absent.
    EXPECT_EQ(order, (std::vector<std::string>{"input", "gestures", "fixed-hook", "fixed", "update", "end"}));
    order.clear();
    EXPECT_TRUE(engine.RemoveHook(gestures));
    EXPECT_FALSE(engine.RemoveHook(gestures));
    // Destruction waits for the end of the frame, so the probe still gets its FixedUpdate and
    // Update. The "tween" entry comes from the call made in the first frame, and "destroy" comes
    // before the EndOfFrame hook.
    engine.GetScene().Destroy(&probe.GetGameObject());
    engine.Frame(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "fixed-hook", "fixed", "update", "tween", "destroy",
                                               "end"}));
}

TEST(Frame, HooksMayRemoveThemselvesAndFailuresAreLogged)
{
    engine::LogCapture log;
    engine::Engine engine;
    int runs = 0;
    engine::HookId self = 0;
    // The hook needs its own id, which exists only after AddHook returns, so it captures the
    // variable by reference.
    self = engine.AddHook(engine::FramePhase::Input,
                          [&]
                          {
                              ++runs;
                              engine.RemoveHook(self);
                          });
    // An exception is caught and logged, and the hook stays registered: three frames, three
    // errors. The count also shows that the self-removal in the first frame did not make the walk
    // skip this hook.
    engine.AddHook(engine::FramePhase::Input, [] { throw std::runtime_error("no device"); });
    engine.Run(3, 0.02f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("no device"));
    // An empty function is refused, and the id 0 stands for no hook.
    EXPECT_EQ(engine.AddHook(engine::FramePhase::Input, {}), 0u);
}

TEST(Frame, EachEngineIsCurrentWhileItRuns)
{
    engine::Engine first;
    engine::Engine second;
    // Constructing an engine makes it the current one, so the one made last wins.
    EXPECT_EQ(&engine::Engine::Current(), &second);
    engine::Engine* seen = nullptr;
    first.AddHook(engine::FramePhase::Input, [&] { seen = &engine::Engine::Current(); });
    // Frame makes its engine current only while it runs and then puts the previous one back;
    // MakeCurrent below changes it for good.
    first.Frame(0.02f);
    EXPECT_EQ(seen, &first);
    EXPECT_EQ(&engine::Engine::Current(), &second);
    first.MakeCurrent();
    EXPECT_EQ(engine::Engine::TryCurrent(), &first);
}

TEST(Frame, EnginesMayBeDestroyedInAnyOrder)
{
    // Held by pointers so that the test can choose the order of destruction, which locals would
    // fix as the reverse of their creation.
    auto first = std::make_unique<engine::Engine>();
    auto second = std::make_unique<engine::Engine>();
    auto third = std::make_unique<engine::Engine>();
    second.reset(); // not the current one: the current stays
    EXPECT_EQ(engine::Engine::TryCurrent(), third.get());
    third.reset(); // the newest remaining one takes over
    EXPECT_EQ(engine::Engine::TryCurrent(), first.get());
    first.reset();
    EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
}

} // namespace
