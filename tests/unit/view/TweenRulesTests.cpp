// The game's rules for its tweens: no time applies at once, a delay still waits, a full tween
// manager jumps to the end instead of losing a completion, and the game's capacity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "view/tuning/TweenRules.h"

namespace
{

namespace Rules = View::Tween::Rules;
using engine::GameObject;
using engine::Vector3;

TEST(TweenRules, NoTimeAppliesTheEndStateAndRunsTheActionsInTheCall)
{
    engine::Engine engine;
    GameObject& obj = engine.GetScene().CreateGameObject("Arc");
    std::vector<std::string> events;
    Rules::TweenSetup setup;
    setup.OnStart = [&] { events.push_back("start"); };
    setup.OnComplete = [&] { events.push_back("complete"); };
    EXPECT_EQ(Rules::MoveLocal(engine.Tweens(), obj, {1, 2, 3}, 0.0f, setup), 0);
    EXPECT_EQ(obj.GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));

    Rules::RotateAround(engine.Tweens(), obj, {0, 0, 1}, 90.0f, -1.0f);
    EXPECT_NEAR(obj.GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    // There and back in no time ends where it began.
    Rules::TweenSetup pingPong;
    pingPong.RoundTrips = 1;
    Rules::Scale(engine.Tweens(), obj, {3, 3, 3}, 0.0f, pingPong);
    EXPECT_EQ(obj.GetTransform().LocalScale(), Vector3(1, 1, 1));
    float value = 0.0f;
    Rules::Value(engine.Tweens(), nullptr, 0.0f, 5.0f, 0.0f, [&](float v) { value = v; });
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(engine.Tweens().Count(), 0);

    // With a delay, the end state comes when the delay is over.
    Rules::TweenSetup delayed;
    delayed.Delay = 0.5f;
    const int id = Rules::MoveLocal(engine.Tweens(), obj, {0, 0, 0}, 0.0f, delayed);
    EXPECT_GT(id, 0);
    engine.Run(29, 1.0f / 60.0f);
    EXPECT_EQ(obj.GetTransform().LocalPosition(), Vector3(1, 2, 3));
    engine.Run(1, 1.0f / 60.0f);
    EXPECT_EQ(obj.GetTransform().LocalPosition(), Vector3(0, 0, 0));
}

TEST(TweenRules, ARefusedTweenJumpsToItsEndSoNoCompletionIsLost)
{
    engine::LogCapture log;
    engine::Engine engine;
    GameObject& obj = engine.GetScene().CreateGameObject("Node");
    for (int i = engine.Tweens().Count(); i < engine.Tweens().Capacity(); ++i)
        engine.Tweens().Value(nullptr, 0, 1, 10.0f);
    bool done = false;
    Rules::TweenSetup setup;
    setup.OnComplete = [&] { done = true; };
    EXPECT_EQ(Rules::MoveLocal(engine.Tweens(), obj, {0, 0, 4}, 1.0f, setup), 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(obj.GetTransform().LocalPosition(), Vector3(0, 0, 4));
    Rules::MoveLocal(engine.Tweens(), obj, {0, 0, 5}, 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u); // the manager logs its refusals once

    Rules::EnsureTweenCapacity(engine.Tweens());
    EXPECT_EQ(engine.Tweens().Capacity(), Rules::TweenCapacity);
    EXPECT_GT(Rules::MoveLocal(engine.Tweens(), obj, {0, 0, 6}, 1.0f), 0);
}

} // namespace
