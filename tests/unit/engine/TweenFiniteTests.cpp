// The tween library's "is anything of this still on its way" query: tweens with an end on an
// object or its descendants count, while they run, wait on their delay or wait for their
// completion; endless loops, other objects' tweens and ended or cancelled tweens do not.

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace
{

using engine::GameObject;
using engine::Vector3;

constexpr float Dt = 0.02f;

class TweenFiniteTest : public ::testing::Test
{
protected:
    void Frame(int n = 1) { engine.Run(n, Dt); }

    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::TweenManager& tweens = engine.Tweens();
    GameObject& board = scene.CreateGameObject("Board");
    GameObject& node = scene.CreateGameObject("Node", &board.GetTransform());
    GameObject& body = scene.CreateGameObject("Body", &node.GetTransform());
    GameObject& other = scene.CreateGameObject("Other");
};

TEST_F(TweenFiniteTest, ATweenWithAnEndOnADescendantCountsUntilItEnds)
{
    tweens.MoveLocal(body, Vector3(1.0f), 0.1f).SetDelay(0.1f);
    EXPECT_TRUE(tweens.IsTweeningFinite(board)) << "waiting on its delay";
    EXPECT_TRUE(tweens.IsTweeningFinite(node));
    EXPECT_TRUE(tweens.IsTweeningFinite(body));
    EXPECT_FALSE(tweens.IsTweeningFinite(other));
    Frame(7);
    EXPECT_TRUE(tweens.IsTweeningFinite(board)) << "running";
    Frame(5);
    EXPECT_FALSE(tweens.IsTweeningFinite(board)) << "ended";
}

TEST_F(TweenFiniteTest, EndlessLoopsDoNotCountButCountedLoopsDo)
{
    tweens.Scale(body, Vector3(1.2f), 0.5f).SetLoopPingPong(-1);
    tweens.RotateAround(node, Vector3(0.0f, 0.0f, 1.0f), 90.0f, 0.5f).SetLoopRestart(-1);
    EXPECT_FALSE(tweens.IsTweeningFinite(board));
    EXPECT_TRUE(tweens.IsTweening(body)) << "the pulse itself runs";
    const int fade = tweens.Alpha(node, 0.0f, 0.1f).SetLoopPingPong(1).Id();
    EXPECT_TRUE(tweens.IsTweeningFinite(board));
    tweens.Cancel(fade);
    EXPECT_FALSE(tweens.IsTweeningFinite(board)) << "cancelled";
}

TEST_F(TweenFiniteTest, TweensWithoutATargetBelongToNoObject)
{
    tweens.Value(nullptr, 0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_FALSE(tweens.IsTweeningFinite(board));
}

} // namespace
