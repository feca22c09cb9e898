// The tween library: timing, delay, loops, cancelling (also from inside a completion), the
// transform, alpha and text tweens, destroyed targets and a full manager.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"

namespace
{

using engine::EaseKind;
using engine::GameObject;
using engine::Tween;
using engine::TweenManager;
using engine::Vector3;

// At this step a duration of 0.1 s takes five frames and one of 0.04 s takes two, which is where
// many of the expected values below come from.
constexpr float Dt = 0.02f;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TweenTest : public ::testing::Test
{
protected:
    void Frame(int n = 1) { engine.Run(n, Dt); }
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        return scene.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
    }

    // Members are built in this order and destroyed in reverse, so the log capture exists before
    // the engine and outlives it, and the two references below can bind only once the engine
    // stands.
    engine::LogCapture log;
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    TweenManager& tweens = engine.Tweens();
};

// Linear easing makes the expected values plain arithmetic: 0.02 of 0.1 s is a fifth of the way,
// so going from 0 to 10 gives 2, 4, 6, 8, 10. The end value and the completion both belong to the
// fifth frame.
TEST_F(TweenTest, AValueTweenStepsEveryFrameAndCompletesOnTime)
{
    std::vector<float> values;
    int completions = 0;
    const Tween t = tweens.Value(nullptr, 0.0f, 10.0f, 0.1f, [&](float v) { values.push_back(v); })
                        .SetEase(EaseKind::Linear)
                        .SetOnComplete([&] { ++completions; });
    EXPECT_GT(t.Id(), 0);
    EXPECT_TRUE(t);
    Frame(5); // started between frames: five steps of 0.02 s
    ASSERT_EQ(values.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(values[static_cast<std::size_t>(i)], 2.0f * (i + 1), 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsTweening(t.Id()));
    // Further frames must neither step the ended tween nor complete it again.
    Frame(3);
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.Count(), 0);
}

// The call is scheduled inside the first frame, when the clock stands at 0.02, and that frame does
// not count towards its 0.1 s. Five more steps are needed, so it runs at 0.02 + 0.1 = 0.12, in the
// sixth frame. After five frames doneAt still holds its starting -1.
TEST_F(TweenTest, ATweenStartedDuringAFrameEndsItsDurationAfterThatFrame)
{
    struct Starter : engine::Component
    {
        double* doneAt = nullptr;
        bool started = false;
        void Update() override
        {
            // Update comes every frame, so without this flag each frame would schedule another
            // call.
            if (started) return;
            started = true;
            Tweens().DelayedCall(&GetGameObject(), 0.1f, [this] { *doneAt = GetTime().Elapsed(); });
        }
    };
    double doneAt = -1;
    auto& starter = Make("Starter").AddComponent<Starter>();
    starter.doneAt = &doneAt;
    Frame(); // starts at 0.02
    Frame(4);
    EXPECT_LT(doneAt, 0.0);
    Frame();
    EXPECT_NEAR(doneAt, 0.12, 1e-6);
}

// The caption is moved to x = 2 while the tween waits, and the halfway value tells which start was
// used: 2 + (10 - 2) / 2 = 6, where a start read at creation, from x = 0, would give 5. The frame
// that uses up the delay only starts the tween, so the 0.04 s move needs two more frames after it.
TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenTheTweenStarts)
{
    auto& caption = Make("Caption");
    int starts = 0;
    const int id = tweens.MoveLocal(caption, {10, 0, 0}, 0.04f)
                       .SetEase(EaseKind::Linear)
                       .SetDelay(0.04f)
                       .SetOnStart([&] { ++starts; })
                       .Id();
    EXPECT_TRUE(tweens.IsTweening(caption)); // waiting counts as running
    Frame();
    caption.GetTransform().SetLocalPosition({2, 0, 0}); // moved during the delay
    Frame();                                            // the delay runs out: start, progress 0
    EXPECT_EQ(starts, 1);
    ExpectNear(caption.GetTransform().LocalPosition(), {2, 0, 0});
    Frame();
    ExpectNear(caption.GetTransform().LocalPosition(), {6, 0, 0});
    Frame();
    ExpectNear(caption.GetTransform().LocalPosition(), {10, 0, 0});
    EXPECT_FALSE(tweens.IsTweening(id));
    EXPECT_FALSE(tweens.IsTweening(caption));
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, LoopsOfEveryKind)
{
    struct Case
    {
        const char* name;
        void (*loop)(Tween&);
        // The number of values also sets how many frames a case runs. Entries beyond the last pass
        // check that the final value stays as it was.
        std::vector<float> values; // with two steps per pass
        int completions;
        // An endless loop counts 5 after eight frames: four passes of two steps have ended, and
        // the fifth is announced in the frame that ends the fourth. A finite loop has nothing to
        // follow its last pass, so two round trips stop at 4.
        int passStarts;
    };
    // A ping-pong count is in round trips: SetLoopPingPong(1) makes two passes and ends at 0,
    // SetLoopPingPong(2) makes four. A restart count is in passes, so SetLoopRestart(3) shows 0.5,
    // 1 three times. The completion comes once, after the last pass, and an endless loop has none.
    const Case cases[] = {
        {"once", [](Tween&) {}, {0.5f, 1, 1, 1}, 1, 1},
        {"restart x3", [](Tween& t) { t.SetLoopRestart(3); }, {0.5f, 1, 0.5f, 1, 0.5f, 1, 1, 1}, 1, 3},
        {"there and back once", [](Tween& t) { t.SetLoopPingPong(1); }, {0.5f, 1, 0.5f, 0, 0, 0}, 1, 2},
        {"back and forth x2",
         [](Tween& t) { t.SetLoopPingPong(2); },
         {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0},
         1,
         4},
        {"endless back and forth",
         [](Tween& t) { t.SetLoopPingPong(); },
         {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0},
         0,
         5},
        {"endless restart", [](Tween& t) { t.SetLoopRestart(); }, {0.5f, 1, 0.5f, 1, 0.5f, 1, 0.5f, 1}, 0, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        float last = -1;
        int completions = 0;
        int passStarts = 0;
        Tween t = tweens.Value(nullptr, 0.0f, 1.0f, 0.04f, [&](float v) { last = v; })
                      .SetEase(EaseKind::Linear)
                      .SetOnComplete([&] { ++completions; })
                      .SetOnPassStart([&] { ++passStarts; });
        c.loop(t);
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.values.size(); ++i)
        {
            Frame();
            seen.push_back(last);
        }
        ASSERT_EQ(seen.size(), c.values.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.values[i], 1e-4f) << "frame " << i + 1;
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(passStarts, c.passStarts);
        // The endless cases would otherwise keep running into the next case, and their callbacks
        // refer to locals of this iteration that are gone by then.
        tweens.Cancel(t.Id());
        Frame();
    }
}

// Board is the parent of Node, yet cancelling the board must leave the node's tween running: the
// match is on the target object itself, not on what hangs below it.
TEST_F(TweenTest, CancelByTargetStopsOnlyThatObjectsTweens)
{
    auto& board = Make("Board");
    auto& node = Make("Node", &board);
    int boardSteps = 0;
    int nodeSteps = 0;
    int freeSteps = 0;
    bool completed = false;
    tweens.MoveLocal(board, {1, 0, 0}, 1.0f)
        .SetOnUpdate([&](float) { ++boardSteps; })
        .SetOnComplete([&] { completed = true; });
    // A value tween moves nothing by itself, but naming the board as its target ties it to the
    // board for cancelling.
    tweens.Value(&board, 0, 1, 1.0f, [&](float) { ++boardSteps; });
    tweens.MoveLocal(node, {1, 0, 0}, 1.0f).SetOnUpdate([&](float) { ++nodeSteps; });
    const int emission = tweens.Value(nullptr, 0.7f, 1.1f, 1.0f, [&](float) { ++freeSteps; }).Id();
    Frame();
    tweens.Cancel(board);
    EXPECT_FALSE(tweens.IsTweening(board));
    EXPECT_TRUE(tweens.IsTweening(node));
    Frame(2);
    // Two tweens with one step each, from the single frame before the cancel. The node's tween
    // also ran in the two frames after it, hence 3.
    EXPECT_EQ(boardSteps, 2);
    EXPECT_EQ(nodeSteps, 3);
    EXPECT_FALSE(completed); // cancelling never completes
    tweens.Cancel(emission);
    tweens.Cancel(emission); // twice, and unknown ids, are ignored
    tweens.Cancel(0);
    tweens.Cancel(-5);
    Frame();
    // The free tween stepped in the first three frames; the fourth comes after its cancel by id
    // and adds nothing.
    EXPECT_EQ(freeSteps, 3);
}

TEST_F(TweenTest, ACompletionMayCancelStartAndInspectTweensSafely)
{
    auto& node = Make("Node");
    std::vector<std::string> events;
    int laterSteps = 0;
    int next = 0;
    // "later" is started after the completing tween, so the update reaches it after the
    // completion has run.
    const int first = tweens.Value(&node, 0, 1, 0.02f).Id();
    tweens.Value(nullptr, 0, 1, 0.02f)
        .SetOnComplete(
            [&]
            {
                events.push_back("complete");
                EXPECT_FALSE(tweens.IsTweening(first)); // already done in this update
                tweens.Cancel(first);                   // a finished tween: nothing happens
                tweens.Cancel(node);                    // stops "later" before it steps this frame
                next = tweens.DelayedCall(nullptr, 0.02f, [&] { events.push_back("next"); }).Id();
                EXPECT_TRUE(tweens.IsTweening(next));
            });
    const int later = tweens.Value(&node, 0, 1, 1.0f, [&](float) { ++laterSteps; }).Id();
    Frame();
    EXPECT_EQ(laterSteps, 0);
    EXPECT_FALSE(tweens.IsTweening(later));
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    Frame(); // started inside the update: first step now, and it is a 0.02 s call
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "next"}));

    // A completion that cancels its own tween and starts a replacement under the same target.
    int chained = 0;
    // The function hands itself on as the completion of the tween it starts, one link per frame.
    // Frame 1 ends the first move and starts one to 0.5, frame 2 starts one to 1.0, and frame 3
    // reaches 1.0 and starts no more because chained is now 3. It captures itself by reference, so
    // it must stay alive until the last link has run.
    std::function<void()> chain = [&]
    {
        ++chained;
        if (chained < 3) tweens.MoveLocalZ(node, 0.5f * chained, 0.02f).SetOnComplete(chain);
    };
    // The handle is kept in a variable because the completion needs the tween's id, which exists
    // only after the tween was created. The id is captured by value, so the callback does not
    // depend on the handle.
    Tween self = tweens.MoveLocalZ(node, 0.0f, 0.02f);
    self.SetOnComplete(
        [&, id = self.Id()]
        {
            tweens.Cancel(id);
            chain();
        });
    Frame(4);
    EXPECT_EQ(chained, 3);
    EXPECT_NEAR(node.GetTransform().LocalPosition().z, 1.0f, 1e-5f);
    EXPECT_EQ(tweens.Count(), 0);
}

// Only the parent is destroyed, but the tweens on its child must go too, including a delayed call
// that merely names the child as its target. Neither the move's completion nor the delayed call
// may run, so called stays false.
TEST_F(TweenTest, DestroyingATargetCancelsItsTweens)
{
    auto& node = Make("Node");
    auto& rotor = Make("Rotor", &node);
    bool called = false;
    const int move = tweens.MoveLocal(node, {0, 0, 10}, 1.0f).SetOnComplete([&] { called = true; }).Id();
    const int spin = tweens.RotateAround(rotor, {0, 1, 0}, 900, 1.0f).Id();
    const int call = tweens.DelayedCall(&rotor, 0.1f, [&] { called = true; }).Id();
    Frame();
    // The ids are checked after one more frame, so the test does not demand that Destroy cancels
    // the tweens at once.
    scene.Destroy(&node);
    Frame();
    EXPECT_FALSE(tweens.IsTweening(move));
    EXPECT_FALSE(tweens.IsTweening(spin));
    EXPECT_FALSE(tweens.IsTweening(call));
    // At 0.02 s a frame this is 1.2 s, longer than the longest of the three tweens, so a surviving
    // one would have stepped and ended by now.
    Frame(60); // nothing steps on the freed objects (the sanitizers would tell)
    EXPECT_FALSE(called);
    EXPECT_EQ(tweens.Count(), 0);
}

// The offset and doubled scale of the parent make world and local positions differ: for the arc to
// stand at world (4, 6) its local x and y must be (4 - 10) / 2 = -3 and 6 / 2 = 3. A move that
// mixed up the two spaces would miss the target.
TEST_F(TweenTest, TransformTweensReachTheirTargets)
{
    auto& parent = Make("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& arc = Make("Arc", &parent);
    auto& node = Make("Node");
    node.GetTransform().SetPosition({4, 6, 0});
    auto& body = Make("Body");
    body.GetTransform().SetLocalEulerAngles({0, 90, 0});
    const auto bodyStart = body.GetTransform().LocalRotation();
    auto& rotator = Make("Rotator");
    rotator.GetTransform().SetLocalEulerAngles({0, 350, 0});
    float midAngle = -1;

    tweens.Move(arc, node.GetTransform().Position(), 0.1f).SetEase(EaseKind::InOutSine);
    // This must be started after the world move. Both write the arc's z in every frame, and the
    // one started later writes last, so its -1 is what remains.
    tweens.MoveLocalZ(arc, -1.0f, 0.1f);
    tweens.Scale(node, {1.15f, 1.15f, 1.15f}, 0.1f);
    tweens.RotateAround(body, {1, 0, 0}, 90, 0.1f).SetEase(EaseKind::OutBack);
    tweens.RotateLocal(rotator, {0, 10, 0}, 0.1f).SetEase(EaseKind::Linear);
    // Started last so that its callback sees the rotator after this frame's rotation step. Only
    // the first call stores an angle, as midAngle is negative until then.
    tweens.Value(nullptr, 0, 1, 0.1f)
        .SetOnUpdate(
            [&](float)
            {
                if (midAngle < 0) midAngle = rotator.GetTransform().LocalEulerAngles().y;
            });
    Frame(5);
    // World x and y reached; the local z tween ran beside it and wrote z last.
    EXPECT_NEAR(arc.GetTransform().Position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(arc.GetTransform().Position().y, 6.0f, 1e-4f);
    EXPECT_NEAR(arc.GetTransform().LocalPosition().z, -1.0f, 1e-4f);
    ExpectNear(node.GetTransform().LocalScale(), {1.15f, 1.15f, 1.15f});
    // The turn is multiplied on the right of the starting rotation, so the axis is taken in the
    // body's own turned space and not in its parent's.
    const auto expected = bodyStart * engine::AngleAxis(90, {1, 0, 0});
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(body.GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f);
    // 350 -> 10 goes the short way through 0 (354 after the first of five steps).
    EXPECT_NEAR(midAngle, 354.0f, 1e-2f);
    // DeltaAngle compares around the circle, so an angle written with a full turn added still
    // counts as 10.
    EXPECT_NEAR(engine::DeltaAngle(rotator.GetTransform().LocalEulerAngles().y, 10.0f), 0.0f, 1e-3f);
}

// The shake swings to +30, back through 0, to -30 and home again, one quarter per step. The update
// callback receives the angle in degrees, not the progress. As the first tween leaves no
// remainder, the same start serves to check the second.
TEST_F(TweenTest, AShakeOrAThereAndBackRotationEndsWhereItBegan)
{
    auto& body = Make("Body");
    body.GetTransform().SetLocalEulerAngles({10, 20, 30});
    const auto start = body.GetTransform().LocalRotation();
    std::vector<float> angles;
    tweens.RotateAround(body, {0, 0, 1}, 30, 0.08f)
        .SetEase(EaseKind::Shake)
        .SetOnUpdate([&](float a) { angles.push_back(a); });
    Frame(4);
    ASSERT_EQ(angles.size(), 4u);
    EXPECT_NEAR(angles[0], 30, 1e-3f);
    EXPECT_NEAR(angles[1], 0, 1e-3f);
    EXPECT_NEAR(angles[2], -30, 1e-3f);
    EXPECT_NEAR(angles[3], 0, 1e-3f);
    EXPECT_NEAR(std::fabs(glm::dot(body.GetTransform().LocalRotation(), start)), 1.0f, 1e-6f);

    // One round trip of 0.04 s each way fills the four frames below.
    tweens.RotateAround(body, {0, 1, 0}, 2.5f, 0.04f).SetEase(EaseKind::InOutSine).SetLoopPingPong(1);
    Frame(4);
    EXPECT_NEAR(std::fabs(glm::dot(body.GetTransform().LocalRotation(), start)), 1.0f, 1e-6f);
}

// A stand-in for a renderer: the alpha of one material.
struct Tinted : engine::Component
{
    float alpha = 1.0f;
    std::optional<float> MaterialAlpha() const override { return alpha; }
    void SetMaterialAlpha(float a) override { alpha = a; }
};

TEST_F(TweenTest, AlphaFadesTheObjectAndAllItsDescendants)
{
    auto& node = Make("Node");
    auto& own = node.AddComponent<Tinted>();
    own.alpha = 0.8f;
    auto& rotor = Make("Rotor", &node);
    auto& body = rotor.AddComponent<Tinted>();
    auto& hidden = Make("Checkmark", &rotor);
    // Switched off before the fade starts, to check that the walk over the descendants does not
    // skip inactive objects.
    hidden.SetActive(false);
    auto& mark = hidden.AddComponent<Tinted>();
    tweens.Alpha(node, 0.0f, 0.04f).SetEase(EaseKind::Linear);
    Frame();
    EXPECT_NEAR(own.alpha, 0.4f, 1e-5f); // from the object's own alpha
    EXPECT_NEAR(body.alpha, 0.4f, 1e-5f);
    Frame();
    EXPECT_NEAR(own.alpha, 0.0f, 1e-6f);
    EXPECT_NEAR(body.alpha, 0.0f, 1e-6f);
    EXPECT_NEAR(mark.alpha, 0.0f, 1e-6f);

    // Without a material of its own, the first one below it gives the start.
    auto& lattice = Make("Lattice");
    auto& line = Make("Line", &lattice).AddComponent<Tinted>();
    line.alpha = 0.5f;
    tweens.Alpha(lattice, 1.0f, 0.04f).SetEase(EaseKind::Linear);
    Frame();
    EXPECT_NEAR(line.alpha, 0.75f, 1e-5f);
}

// The first text holds multi-byte characters, so the reveal has to count characters and not bytes.
TEST_F(TweenTest, TextIsRevealedCharacterByCharacter)
{
    std::vector<std::string> shown;
    tweens.Text(nullptr, "", "第 12 关", 0.1f, [&](const std::string& s) { shown.push_back(s); });
    Frame(5);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "第 12 关");
    for (const std::string& s : shown)
        EXPECT_EQ(std::string("第 12 关").rfind(s, 0), 0u) << s; // prefixes
    EXPECT_EQ(shown.size(), 5u); // 6 characters in 5 steps: one change per step

    // New text replaces the old from the left, over the longer of the two lengths. Halfway through
    // four characters the first two are new and the rest is still old, giving XYcd; at the end the
    // old tail is gone.
    shown.clear();
    tweens.Text(nullptr, "abcd", "XY", 0.04f, [&](const std::string& s) { shown.push_back(s); })
        .SetEase(EaseKind::Linear);
    Frame(2);
    EXPECT_EQ(shown, (std::vector<std::string>{"XYcd", "XY"}));
}

// An exception from the update callback must not leave the manager or end the tween: both steps of
// the 0.04 s are taken, the completion still runs, and the message goes to the error log.
TEST_F(TweenTest, FailingCallbacksAreLoggedAndTheTweenGoesOn)
{
    int steps = 0;
    bool completed = false;
    tweens
        .Value(nullptr, 0, 1, 0.04f,
               [&](float)
               {
                   ++steps;
                   throw std::runtime_error("no renderer");
               })
        .SetOnComplete([&] { completed = true; });
    Frame(2);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no renderer"));
}

// The manager is used here without an engine, so the test calls Update itself. The three tweens
// last 0.02, 0.04 and 0.06 s, so that exactly one slot comes free after the first update.
TEST(TweenCapacity, AFullManagerRefusesLogsOnceAndRecovers)
{
    engine::LogCapture log;
    TweenManager tweens(3);
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(tweens.Value(nullptr, 0, 1, 0.02f * (i + 1)).Id());
    bool ran = false;
    Tween refused = tweens.DelayedCall(nullptr, 0.0f, [&] { ran = true; });
    EXPECT_EQ(refused.Id(), 0);
    EXPECT_FALSE(refused);
    // A refused tween still returns a handle, with id 0, so callers can chain settings without
    // checking it. None of them has an effect: ran must stay false through all the updates below.
    refused.SetEase(EaseKind::OutBack).SetDelay(1).SetLoopPingPong().SetOnComplete([&] { ran = true; });
    EXPECT_EQ(tweens.Value(nullptr, 0, 1, 1).Id(), 0);
    EXPECT_EQ(tweens.RefusedCount(), 2);
    // Two starts were refused but only the first was logged, which keeps a full manager from
    // flooding the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("3 tween slots are in use"));
    EXPECT_FALSE(tweens.IsTweening(0));

    tweens.Update(0.02f); // the first one ends and frees its slot
    EXPECT_EQ(tweens.Count(), 2);
    const int again = tweens.Value(nullptr, 0, 1, 1).Id();
    EXPECT_GT(again, 0);
    EXPECT_NE(again, ids[0]); // the slot comes back under a new id
    EXPECT_FALSE(tweens.IsTweening(ids[0]));
    EXPECT_EQ(tweens.Value(nullptr, 0, 1, 1).Id(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u); // full again: logged again
    for (int i = 0; i < 100; ++i)
        tweens.Update(0.02f);
    EXPECT_FALSE(ran);
    EXPECT_EQ(tweens.Count(), 0);

    // Growing keeps running tweens and their ids.
    const int kept = tweens.Value(nullptr, 0, 1, 1).Id();
    // Growing happens while a tween is running, so its id must still find it afterwards.
    tweens.Init(30000);
    EXPECT_EQ(tweens.Capacity(), 30000);
    EXPECT_TRUE(tweens.IsTweening(kept));
    tweens.Init(10); // never shrinks
    EXPECT_EQ(tweens.Capacity(), 30000);
}

// Only one tween lives at a time and there are two slots, so 200 rounds reuse the slots over and
// over. An id therefore has to carry more than the slot's number, or an old id could cancel a
// stranger. Each 0.01 s tween ends within its single 0.02 s update.
TEST(TweenCapacity, StaleIdsNeverNameALaterTween)
{
    TweenManager tweens(2);
    std::vector<int> seen;
    for (int round = 0; round < 200; ++round)
    {
        const int id = tweens.Value(nullptr, 0, 1, 0.01f).Id();
        ASSERT_GT(id, 0);
        for (int old : seen)
            ASSERT_NE(old, id);
        seen.push_back(id);
        tweens.Update(0.02f);
        EXPECT_FALSE(tweens.IsTweening(id));
    }
}

} // namespace
