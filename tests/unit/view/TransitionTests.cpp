// The node and lattice transitions over game time at 60 frames a second: wave delays to the
// frame, the end states of every body turn and push, a wave-out that interrupts a wave-in, and
// transitions of no time applied at once.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/data/DirectionExtensions.h"
#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Renderer.h"
#include "view/board/Colorizer.h"
#include "view/board/GridTransit.h"
#include "view/board/NodeTransit.h"
#include "view/board/Oscillator.h"
#include "view/board/SimpleRotator.h"
#include "view/tuning/GameDef.h"

namespace
{

using Core::Data::Direction;
using Core::Data::DirectionExtensions;
using engine::EaseKind;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using View::Control::GameDef;
using View::Items::Colorizer;
using View::Tween::GridTransit;
using View::Tween::NodeTransit;

constexpr float Dt = 1.0f / 60.0f;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The angle of the turn between two rotations, from 0 to 180 degrees. The absolute value is needed
// because q and -q are the same rotation, and the cap at 1 keeps rounding from handing acos a
// value that gives NaN. Whole turns are lost: 900 degrees apart reads as 180.
float AngleBetween(Quaternion a, Quaternion b)
{
    const float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d) * engine::Rad2Deg;
}

// Gives each test its own engine and scene with a GameDef whose timings it may change. The order
// of the members matters: the scene reference needs the engine, and the constructor creates the
// GameDef through that reference. The log capture comes first, so it is there before the engine
// starts and outlasts it.
class TransitionTest : public ::testing::Test
{
protected:
    TransitionTest() : def(scene.CreateGameObject("GameDef").AddComponent<GameDef>()) {}

    // A node view's motion parts: the node, its body (the node colouriser) and the checkmark.
    NodeTransit& MakeNode(Vector3 position, bool withCheckmark = false)
    {
        GameObject& node = scene.CreateGameObject("Node");
        node.GetTransform().SetLocalPosition(position);
        GameObject& rotor = scene.CreateGameObject("Rotor", &node.GetTransform());
        rotor.AddComponent<engine::MeshRenderer>().GetMaterial()->SetColor(def.NodeColor);
        rotor.AddComponent<Colorizer>(true);
        if (withCheckmark)
        {
            GameObject& mark = scene.CreateGameObject("Checkmark", &rotor.GetTransform());
            mark.SetActive(false);
        }
        NodeTransit& transit = node.AddComponent<NodeTransit>();
        // Called once the position, the rotor and the checkmark are in place; the position set
        // above is the home that the wave tests expect the node to return to.
        transit.Init();
        return transit;
    }
    void Frames(int n) { engine.Run(n, Dt); }
    // Steps until no tween is left and returns the frames used. The cap of 1200 frames, 20 s,
    // keeps a tween without end from hanging the test, so a return of 1200 can mean that it never
    // became idle.
    int RunUntilIdle()
    {
        int n = 0;
        while (engine.Tweens().Count() > 0 && n < 1200)
        {
            engine.Frame(Dt);
            ++n;
        }
        return n;
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    GameDef& def;
};

// Node i of a wave of 4 starts moving back 1.25 + 0.1 * i / 4 seconds after the call and is home
// one WaveInTime later, its colours back with it.
TEST_F(TransitionTest, WaveInDelaysEachNodeByItsIndexAndEndsHomeAndOpaque)
{
    // A time that falls between frames ends in the next one: node 1 needs 1.25 + 0.025 + 1 = 2.275
    // s, which is 136.5 frames, so 137.
    const int expectedEndFrame[] = {135, 137, 138, 140}; // 2.25, 2.275, 2.3, 2.325 s
    NodeTransit* nodes[4];
    int endFrame[4] = {-1, -1, -1, -1};
    // The completions capture this by reference and store the number of the frame in which they
    // fire, so the loops below have to keep counting in this one variable. An end frame still at
    // -1 means that the completion never came.
    int frame = 0;
    for (int i = 0; i < 4; ++i)
    {
        nodes[i] = &MakeNode({2.0f * static_cast<float>(i), 0, 0}, i == 0);
        nodes[i]->WaveIn(
            i, 4, [&, i] { endFrame[i] = frame; }, 1.0f, 1.0f);
        // The call itself moves the node 10 away in z and makes it transparent; no frame has run
        // yet.
        ExpectNear(nodes[i]->GetTransform().LocalPosition(), {2.0f * static_cast<float>(i), 0, 10});
        EXPECT_FLOAT_EQ(nodes[i]->GetComponentInChildren<Colorizer>()->CurrentColor().a, 0.0f);
    }
    // Leaves the counter at 75, so the next loop runs exactly one frame, the one that reaches 1.25
    // s. Node 1 is not due until 1.275 s.
    for (frame = 1; frame <= 74; ++frame)
        engine.Frame(Dt);
    for (NodeTransit* node : nodes) // nothing has moved before 1.25 s
        EXPECT_FLOAT_EQ(node->GetTransform().LocalPosition().z, 10.0f);
    EXPECT_FALSE(nodes[0]->Checkmark()->ActiveSelf());
    for (; frame <= 75; ++frame)
        engine.Frame(Dt);
    EXPECT_TRUE(nodes[0]->Checkmark()->ActiveSelf()); // node 0 started in frame 75
    // Ten frames more than the last node needs, so a late completion is recorded with its frame
    // rather than missed.
    for (; frame <= 150; ++frame)
        engine.Frame(Dt);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(endFrame[i], expectedEndFrame[i]);
        ExpectNear(nodes[i]->GetTransform().LocalPosition(), {2.0f * static_cast<float>(i), 0, 0}, 1e-5f);
        EXPECT_FLOAT_EQ(nodes[i]->GetComponentInChildren<Colorizer>()->CurrentColor().a, 1.0f);
    }
    ExpectNear(nodes[0]->Checkmark()->GetTransform().LocalPosition(), {0, 0, -0.5f}, 1e-5f);
    EXPECT_EQ(engine.Tweens().Count(), 0);
}

TEST_F(TransitionTest, AWaveOutDuringAWaveInLeavesForGood)
{
    NodeTransit& node = MakeNode({0, 0, 0}, true);
    bool waveInDone = false;
    bool waveOutDone = false;
    node.WaveIn(
        0, 1, [&] { waveInDone = true; }, 1.0f, 1.0f);
    Frames(90); // 0.25 s into the move home, colours coming back
    ASSERT_LT(node.GetTransform().LocalPosition().z, 10.0f);
    // The wave-out travels from where the interruption catches the node, not from its home, so the
    // final depth is measured from this value.
    const float leftFrom = node.GetTransform().LocalPosition().z;
    node.WaveOut(
        0, 1, 1.0f, 1.0f, [&] { waveOutDone = true; }, false);
    RunUntilIdle();
    // The interrupted wave-in drops its completion: a caller that waits for it would wait for ever
    // once a wave-out has taken over.
    EXPECT_FALSE(waveInDone);
    EXPECT_TRUE(waveOutDone);
    EXPECT_NEAR(node.GetTransform().LocalPosition().z, leftFrom + def.WaveOutTravel, 1e-4f);
    EXPECT_FLOAT_EQ(node.GetComponentInChildren<Colorizer>()->CurrentColor().a, 0.0f);
    EXPECT_FALSE(node.Checkmark()->ActiveSelf());
}

TEST_F(TransitionTest, BodyTurnsAndPushesEndAtTheirRestStates)
{
    struct Case
    {
        const char* name;
        std::function<void(NodeTransit&, std::function<void()>)> start;
        Direction axisDir;
        // For the winning spin, 900 degrees is two whole turns and a half, so the comparison sees
        // a half turn from the starting pose. The quarter turn it cuts short must leave nothing
        // behind, or the end would be off by that part.
        float endDegrees; // about the direction's axis
        // False where the case passes no callback on, so the flag has nothing to set it.
        bool completes;
    };
    const Case cases[] = {
        {"quarter turn", [](NodeTransit& n, auto done) { n.Rotate90(Direction::Right, done); },
         Direction::Right, 90.0f, true},
        {"shake", [](NodeTransit& n, auto done) { n.Shake(Direction::Up, done); }, Direction::Up, 0.0f, true},
        {"tilt", [](NodeTransit& n, auto) { n.SlightRotate(Direction::Left, 3); }, Direction::Left, 0.0f,
         false},
        {"push down", [](NodeTransit& n, auto) { n.PushDown(); }, Direction::None, 0.0f, false},
        {"winning spin over a quarter turn",
         [](NodeTransit& n, auto)
         {
             n.Rotate90(Direction::Down, nullptr);
             n.RotateFast(Direction::Up);
         },
         DirectionExtensions::Rotated(Direction::Up, 1), 900.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NodeTransit& node = MakeNode({0, 0, 0});
        GameObject& rotor = *node.Rotor();
        rotor.GetTransform().SetLocalRotation(engine::AngleAxis(90.0f, {0, 0, 1})); // an earlier roll
        const Quaternion before = rotor.GetTransform().LocalRotation();
        bool done = false;
        c.start(node, [&] { done = true; });
        // The tilt and the push return to where they began, so the end pose alone would also pass
        // if nothing had moved; the peaks show that the motion took place.
        float maxZ = 0.0f;
        float maxTilt = 0.0f;
        // Two seconds, within which every case has to finish, since the tween count is checked
        // right after.
        for (int i = 0; i < 120; ++i)
        {
            engine.Frame(Dt);
            maxZ = std::max(maxZ, rotor.GetTransform().LocalPosition().z);
            maxTilt = std::max(maxTilt, AngleBetween(before, rotor.GetTransform().LocalRotation()));
        }
        EXPECT_EQ(engine.Tweens().Count(), 0);
        EXPECT_EQ(done, c.completes);
        ExpectNear(rotor.GetTransform().LocalPosition(), {0, 0, 0}, 1e-5f);
        // Multiplying on the left turns the body about its parent's axes, on top of the earlier
        // roll. With the factors swapped, the turn would be about the rolled body's own axes, and
        // a turn to the right would no longer go right.
        const Quaternion expected =
            engine::AngleAxis(c.endDegrees, DirectionExtensions::Axis(c.axisDir)) * before;
        EXPECT_LT(AngleBetween(rotor.GetTransform().LocalRotation(), expected), 0.05f);
        if (std::string(c.name) == "tilt")
        {
            EXPECT_NEAR(maxTilt, 2.5f, 0.05f);
        }
        if (std::string(c.name) == "push down")
        {
            EXPECT_NEAR(maxZ, 0.1f, 1e-3f);
        }
    }
}

TEST_F(TransitionTest, TransitionsOfNoTimeApplyTheirEndStateInTheCall)
{
    def.NodeRotateTime = 0.0f;
    // Both parts of the delay have to be zero as well: a tween of no time still waits for its
    // delay, and no frame runs in this test to let one pass.
    def.WaveInMoveDelayStart = 0.0f;
    def.WaveInMoveDelayOffsetScale = 0.0f;
    NodeTransit& node = MakeNode({4, 2, 0}, true);
    GameObject& rotor = *node.Rotor();

    bool turned = false;
    node.Rotate90(Direction::Up, [&] { turned = true; });
    EXPECT_TRUE(turned);
    const Quaternion expected = engine::AngleAxis(90.0f, DirectionExtensions::Axis(Direction::Up));
    EXPECT_LT(AngleBetween(rotor.GetTransform().LocalRotation(), expected), 1e-3f);
    ExpectNear(rotor.GetTransform().LocalPosition(), {0, 0, 0}); // the push: there and back in no time

    // A board built at speed 0 with no delay is there at once, colours included.
    bool home = false;
    // Set only now, because the wave's own duration plays no part in the quarter turn above.
    def.WaveInTime = 0.0f;
    node.WaveIn(
        0, 1, [&] { home = true; }, 0.0f, 0.0f);
    EXPECT_TRUE(home);
    ExpectNear(node.GetTransform().LocalPosition(), {4, 2, 0});
    EXPECT_FLOAT_EQ(node.GetComponentInChildren<Colorizer>()->CurrentColor().a, 1.0f);
    EXPECT_TRUE(node.Checkmark()->ActiveSelf());
    ExpectNear(node.Checkmark()->GetTransform().LocalPosition(), {0, 0, -0.5f});
    EXPECT_EQ(engine.Tweens().Count(), 0);
}

// A grid point at row 1, column 2 of a 3 x 4 lattice: index 3 of 12.
TEST_F(TransitionTest, AGridPointWavesInAlongItsDiagonalDelay)
{
    struct Case
    {
        float delayScale;
        int endFrame; // (0.1 * 3 / 12 + 0.4 * scale + 1) s at 60 fps, rounded up
    };
    // At full scale the sum is 0.025 + 0.4 + 1 = 1.425 s, or 85.5 frames, so the point is home in
    // frame 86. Halving the scale takes off 0.2 s, 12 frames, and a scale of 0 takes off 12 more.
    for (const Case c : {Case{1.0f, 86}, Case{0.5f, 74}, Case{0.0f, 62}})
    {
        SCOPED_TRACE(c.delayScale);
        GameObject& point = scene.CreateGameObject("GridPoint (1,2)");
        point.GetTransform().SetLocalPosition({4, 2, 1});
        GridTransit& transit = point.AddComponent<GridTransit>();
        const int id = transit.WaveIn(3, 12, {0, -1, 0}, EaseKind::OutBack, 1.0f, c.delayScale);
        ExpectNear(point.GetTransform().LocalPosition(), {4, 2.0f - 10.0f / 3.0f, 1});
        // Stops one frame short, so that the two checks around the last frame pin the end to
        // exactly that frame, neither earlier nor later.
        Frames(c.endFrame - 1);
        EXPECT_TRUE(engine.Tweens().IsTweening(id));
        Frames(1);
        EXPECT_FALSE(engine.Tweens().IsTweening(id));
        ExpectNear(point.GetTransform().LocalPosition(), {4, 2, 1}, 1e-5f);

        // Starts from the home position just checked and goes the opposite way from where the
        // point came in. Running until idle also leaves no tween behind for the next case.
        transit.WaveOut(3, 12, {0, 1, 0}, EaseKind::InSine, 1.0f, 1.0f);
        RunUntilIdle();
        ExpectNear(point.GetTransform().LocalPosition(), {4, 2.0f + 20.0f / 3.0f, 1}, 1e-4f);
    }
}

TEST_F(TransitionTest, DecorativeMotionsStartThemselves)
{
    GameObject& robot = scene.CreateGameObject("Robot");
    auto& rotator = robot.AddComponent<View::Tween::SimpleRotator>();
    // The fields are set after the component is added but before the first frame, and the motion
    // still follows them.
    rotator.Delay = 0.5f;
    rotator.Time = 1.0f;
    rotator.StartRotation = {0, 30, 0};
    rotator.EndRotation = {0, 90, 0};
    GameObject& cloud = scene.CreateGameObject("Cloud");
    cloud.AddComponent<View::Tween::Oscillator>().MoveDirection = {0, 2, 0};
    Frames(1);
    EXPECT_EQ(rotator.Ease, EaseKind::InOutSine);
    // The rotator needs 0.5 + 1 = 1.5 s, or 90 frames, so it is at rest by now.
    Frames(120);
    EXPECT_NEAR(robot.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    // The cloud keeps moving, so its height in a single frame says little; the highest point over
    // two seconds shows how far it goes.
    float high = 0.0f;
    for (int i = 0; i < 120; ++i)
    {
        engine.Frame(Dt);
        high = std::max(high, cloud.GetTransform().LocalPosition().y);
    }
    EXPECT_NEAR(high, 2.0f, 1e-3f);
    EXPECT_TRUE(engine.Tweens().IsTweening(cloud)); // without end
}

} // namespace
