// When in a frame the tween library runs completions and starts delayed tweens: a completion
// runs only after every tween has taken its step of the frame (so a tween started after the
// completing one, ending with it, has reached its end), a completion whose tween or target was
// cancelled meanwhile is dropped, and a delay ends in the frame that reaches it in exact time.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"

namespace
{

using engine::EaseKind;
using engine::GameObject;
using engine::TweenManager;
using engine::Vector3;

class TweenFrameOrder : public ::testing::Test
{
protected:
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        return scene.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    TweenManager& tweens = engine.Tweens();
};

// An arc's hop: the world move carries the completion that re-parents the arc under the node's
// rotor, and a local-z lift of the same length is started right after it. The lift's last step
// must be written before the re-parenting, in the frame it was meant for.
TEST_F(TweenFrameOrder, ACompletionRunsAfterTheLastStepOfATweenStartedAfterIt)
{
    auto& rotor = Make("Rotor");
    rotor.GetTransform().SetLocalRotation(engine::AngleAxis(90.0f, {1, 0, 0}));
    rotor.GetTransform().SetLocalPosition({4, 0, 0});
    auto& arc = Make("Arc");
    float zAtCompletion = -1.0f;
    tweens.Move(arc, {4, 0, 0}, 0.2f)
        .SetEase(EaseKind::InOutSine)
        .SetOnComplete(
            [&]
            {
                zAtCompletion = arc.GetTransform().LocalPosition().z;
                arc.GetTransform().SetParent(&rotor.GetTransform(), true);
            });
    tweens.MoveLocalZ(arc, -0.5f, 0.2f).SetFrom(-1.0f).SetEase(EaseKind::InOutSine);
    engine.Run(30, 1.0f / 60.0f);

    EXPECT_FLOAT_EQ(zAtCompletion, -0.5f);
    // The lift ended before the arc changed frames, so it rests 0.5 above the rotor's origin
    // in world space rather than off to the rotor's side.
    const Vector3 world = arc.GetTransform().Position();
    EXPECT_NEAR(world.x, 4.0f, 1e-5f);
    EXPECT_NEAR(world.y, 0.0f, 1e-5f);
    EXPECT_NEAR(world.z, -0.5f, 1e-5f);
    EXPECT_EQ(tweens.Count(), 0);
}

// The winning spin's completion sends the board away and cancels the body's tweens; a nudge
// ending in the same frame must have reached its rest first.
TEST_F(TweenFrameOrder, ACancelInACompletionComesAfterTheFramesLastSteps)
{
    auto& body = Make("Body");
    tweens.DelayedCall(nullptr, 0.5f, [&] { tweens.Cancel(body); });
    tweens.MoveLocalX(body, 0.05f, 0.25f).SetEase(EaseKind::Spring).SetLoopPingPong(1);
    engine.Run(60, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(body.GetTransform().LocalPosition().x, 0.0f);
}

TEST_F(TweenFrameOrder, APendingCompletionIsDroppedWhenItsTweenOrTargetIsCancelledLaterInTheFrame)
{
    struct Case
    {
        const char* name;
        int how; // 0 cancel by id, 1 cancel the target, 2 destroy the target, 3 cancel all
    };
    for (const Case c :
         {Case{"by id", 0}, Case{"by target", 1}, Case{"target destroyed", 2}, Case{"everything", 3}})
    {
        SCOPED_TRACE(c.name);
        auto& node = Make("Node");
        std::vector<std::string> events;
        const int ending =
            tweens.MoveLocalZ(node, 1.0f, 0.1f).SetOnComplete([&] { events.push_back("ended"); }).Id();
        // Started after it and ending in the same frame: its last step cancels the first.
        tweens.Value(nullptr, 0, 1, 0.1f)
            .SetOnComplete([&] { events.push_back("other"); })
            .SetOnUpdate(
                [&](float v)
                {
                    if (v < 1.0f) return;
                    if (c.how == 0)
                        tweens.Cancel(ending);
                    else if (c.how == 1)
                        tweens.Cancel(node);
                    else if (c.how == 2)
                        scene.DestroyImmediate(&node);
                    else
                        tweens.CancelAll();
                });
        engine.Run(10, 0.02f);
        const std::vector<std::string> expected =
            c.how == 3 ? std::vector<std::string>{} : std::vector<std::string>{"other"};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(tweens.Count(), 0);
        if (c.how != 2) scene.DestroyImmediate(&node);
    }
}

TEST_F(TweenFrameOrder, ACompletionMayDropAnotherPendingOneAndStartsTweensForTheNextFrame)
{
    auto& node = Make("Node");
    std::vector<std::string> events;
    int second = 0;
    tweens.Value(nullptr, 0, 1, 0.04f)
        .SetOnComplete(
            [&]
            {
                events.push_back("first");
                EXPECT_TRUE(tweens.IsTweening(second)); // ended too, its completion still to come
                tweens.Cancel(second);
                tweens.MoveLocalX(node, 3.0f, 0.02f).SetOnComplete([&] { events.push_back("started"); });
            });
    second = tweens.Value(nullptr, 0, 1, 0.04f).SetOnComplete([&] { events.push_back("second"); }).Id();
    engine.Run(2, 0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"first"}));
    EXPECT_EQ(node.GetTransform().LocalPosition().x, 0.0f); // first step next frame
    engine.Run(1, 0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "started"}));
    EXPECT_FLOAT_EQ(node.GetTransform().LocalPosition().x, 3.0f);
}

// At 60 frames a second, a delay of k frames' worth of time starts the tween in frame k, as a
// pass of that length ends in frame k: 0.05 s to 3 s, the wave-in's 1.25 s included.
TEST_F(TweenFrameOrder, ADelayEndsInTheFrameThatReachesIt)
{
    constexpr float Dt = 1.0f / 60.0f;
    std::vector<int> startFrame(60, -1);
    std::vector<int> endFrame(60, -1);
    int frame = 0;
    for (int k = 0; k < 60; ++k)
    {
        const float delay = 0.05f * static_cast<float>(k + 1);
        tweens.Value(nullptr, 0, 1, 0.5f).SetDelay(delay).SetOnStart([&, k] { startFrame[k] = frame; });
        tweens.DelayedCall(nullptr, delay, [&, k] { endFrame[k] = frame; });
    }
    for (frame = 1; frame <= 200; ++frame)
        engine.Frame(Dt);
    for (int k = 0; k < 60; ++k)
    {
        const int expected = 3 * (k + 1);
        EXPECT_EQ(startFrame[k], expected) << "delay " << 0.05f * static_cast<float>(k + 1);
        EXPECT_EQ(endFrame[k], expected) << "delayed call " << 0.05f * static_cast<float>(k + 1);
    }
}

} // namespace
