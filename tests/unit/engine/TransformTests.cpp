// Transform math: parenting with the world placement kept, Euler round trips, rotation about a
// local axis, point conversions, sibling order and the kept world matrix.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"

namespace
{

using engine::Euler;
using engine::Quaternion;
using engine::Space;
using engine::Vector3;

// Checks the rotation conventions on their own, then transforms in small hierarchies, mostly
// against values worked out by hand. Positions, scales and directions are compared component by
// component with this default tolerance, and rotations through their quaternions, where the sign
// does not matter. The last test takes a three-level tree through a series of moves. After each
// one it compares the world matrix that the transform keeps with one multiplied out anew from the
// local values.
constexpr float Eps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, float eps = Eps)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Same rotation (q and -q are the same turn).
void ExpectSameRotation(Quaternion a, Quaternion b)
{
    // For unit quaternions the dot product is the cosine of half the angle between the two turns,
    // so its size is 1 for equal ones. The tolerance of 1e-5 lets through a difference of about
    // 0.5 degrees.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f);
}

class TransformTest : public ::testing::Test
{
protected:
    engine::Engine engine;
    // Needs the engine to exist already, so it has to stay declared after it.
    engine::Scene& scene = engine.GetScene();
    engine::LogCapture log;
};

TEST(RotationConventions, AxesTurnTheWayTheBoardExpects)
{
    // About y: forward goes to the right; about x: up goes forward; about z: right goes up.
    ExpectNear(engine::AngleAxis(90, {0, 1, 0}) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(engine::AngleAxis(90, {1, 0, 0}) * Vector3(0, 1, 0), {0, 0, 1});
    ExpectNear(engine::AngleAxis(90, {0, 0, 1}) * Vector3(1, 0, 0), {0, 1, 0});
    // Euler angles apply z, then x, then y.
    const Quaternion q = Euler(30, 45, 60);
    // In a quaternion product the rightmost factor acts first: 60 about z, then 30 about x, then
    // 45 about y.
    ExpectSameRotation(q, engine::AngleAxis(45, {0, 1, 0}) * engine::AngleAxis(30, {1, 0, 0}) *
                              engine::AngleAxis(60, {0, 0, 1}));
    // An axis of length zero cannot be normalised; the result is no turn at all instead of NaN.
    ExpectSameRotation(engine::AngleAxis(45, {0, 0, 0}), engine::IdentityRotation());
}

TEST(RotationConventions, EulerAnglesRoundTripInZeroTo360)
{
    struct Case
    {
        Vector3 set;
        // The angles expected back, which need not be those that were set, as several triples
        // describe the same turn.
        Vector3 read;
    };
    // In the last two rows x is a quarter turn up or down, so y and z turn about the same line and
    // only their combination counts. At x = 270 they add up: y 0 and z 20 read back as y 20 and z
    // 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{24, 12, 0}, {24, 12, 0}}, // the board's tilt
        {{0, 0, 45}, {0, 0, 45}},   // a checkmark
        {{-30, 0, 0}, {330, 0, 0}}, // negative angles read back in 0..360
        {{10, -170, 200}, {10, 190, 200}},
        {{89, 33, 12}, {89, 33, 12}},
        {{300, 359.5f, 0.5f}, {300, 359.5f, 0.5f}},
        {{180, 0, 0}, {0, 180, 180}}, // the same turn, written the canonical way
        {{90, 30, 0}, {90, 30, 0}},   // gimbal lock: z folds into y
        {{270, 0, 20}, {270, 20, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.set.x << "," << c.set.y << "," << c.set.z);
        const Vector3 read = engine::ToEuler(Euler(c.set));
        // The tolerance is in degrees and wider than the default.
        ExpectNear(read, c.read, 2e-3f);
        for (int i = 0; i < 3; ++i)
        {
            // Checked separately because the tolerance above would let through -0.001 for an
            // expected 0.
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
        // Holds even where the numbers differ: {180, 0, 0} reads back as {0, 180, 180}, and both
        // must give the same turn.
        ExpectSameRotation(Euler(read), Euler(c.set));
    }
}

TEST(RotationConventions, AngleHelpers)
{
    EXPECT_FLOAT_EQ(engine::Repeat360(-90), 270);
    EXPECT_FLOAT_EQ(engine::Repeat360(720), 0);
    // Adding 360 to so small a negative number rounds to exactly 360 in a float, which lies
    // outside the range and has to become 0.
    EXPECT_FLOAT_EQ(engine::Repeat360(-1e-9f), 0); // never 360
    // The short way across the wrap: from 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(engine::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(engine::DeltaAngle(10, 350), -20);
    // Half a turn is equally long both ways; the positive value is the one returned.
    EXPECT_FLOAT_EQ(engine::DeltaAngle(0, 180), 180);
}

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale)
{
    auto& board = scene.CreateGameObject("Board");
    auto& node = scene.CreateGameObject("Node", &board.GetTransform());
    board.GetTransform().SetLocalPosition({10, 0, 0});
    board.GetTransform().SetLocalEulerAngles({0, 0, 90});
    board.GetTransform().SetLocalScale({2, 2, 2});
    node.GetTransform().SetLocalPosition({1, 0, 0});
    // Scale first, then turn, then move: {1, 0, 0} becomes {2, 0, 0}, then {0, 2, 0}, then {10, 2,
    // 0}.
    ExpectNear(node.GetTransform().Position(), {10, 2, 0});
    ExpectNear(node.GetTransform().LossyScale(), {2, 2, 2});
    // A direction takes the parent's turn but not its scale, so its length stays 1.
    ExpectNear(node.GetTransform().Right(), {0, 1, 0});
    // The matrix agrees with the point conversion.
    const glm::vec4 m = node.GetTransform().LocalToWorldMatrix() * glm::vec4(0, 0, 0, 1);
    ExpectNear({m.x, m.y, m.z}, {10, 2, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues)
{
    auto& parent = scene.CreateGameObject("Rotor");
    parent.GetTransform().SetPosition({3, 4, 5});
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    // Stretched along its own x, which the turn above lays along world z. The arc turns about
    // world z as well, so the stretch falls on one of its axes and can be undone there without
    // shear.
    parent.GetTransform().SetLocalScale({2, 1, 1});

    auto& arc = scene.CreateGameObject("Arc");
    arc.GetTransform().SetPosition({1, 2, 3});
    arc.GetTransform().SetRotation(Euler(0, 0, 30));
    arc.GetTransform().SetLocalScale({3, 3, 3});

    arc.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(arc.GetTransform().Position(), {1, 2, 3});
    ExpectSameRotation(arc.GetTransform().Rotation(), Euler(0, 0, 30));
    ExpectNear(arc.GetTransform().LossyScale(), {3, 3, 3});

    // Back to the root with world placement kept, then under the parent keeping local values.
    arc.GetTransform().SetParent(nullptr, true);
    // Without a parent, local and world position are the same.
    ExpectNear(arc.GetTransform().LocalPosition(), {1, 2, 3});
    arc.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(arc.GetTransform().LocalPosition(), {1, 2, 3});
    // The world position now follows the parent: {1, 2, 3} is stretched to {2, 2, 3}, turned to
    // {3, 2, -2} and moved to {6, 6, 3}.
    ExpectNear(arc.GetTransform().Position(), parent.GetTransform().TransformPoint({1, 2, 3}));
}

TEST_F(TransformTest, RefusesToParentIntoItsOwnSubtree)
{
    auto& a = scene.CreateGameObject("A");
    auto& b = scene.CreateGameObject("B", &a.GetTransform());
    // B is a child of A, so this would close a loop and the walk up to the root would not end. The
    // call leaves both parents as they were.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
    // The shortest loop, an object under itself, is refused in the same way.
    a.GetTransform().SetParent(&a.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    // One logged error for each of the two refused calls.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(TransformTest, RotateAboutALocalAxisUsesTheObjectsOwnFrame)
{
    auto& body = scene.CreateGameObject("Rotor");
    body.GetTransform().SetLocalRotation(Euler(0, 90, 0)); // its own x now points along -z
    body.GetTransform().Rotate({1, 0, 0}, 90, Space::Self);
    // Turning about its own x lifts its up vector onto its own forward, which is world +x.
    ExpectNear(body.GetTransform().Up(), {1, 0, 0});

    auto& other = scene.CreateGameObject("Other");
    other.GetTransform().SetLocalRotation(Euler(0, 90, 0));
    other.GetTransform().Rotate({1, 0, 0}, 90, Space::World);
    // The first turn, about y, left the up vector alone, so a quarter turn about world x takes it
    // from +y to +z.
    ExpectNear(other.GetTransform().Up(), {0, 0, 1});

    // A world axis expressed in the body's frame (the node turns of the board do this) gives
    // the same turn as the world-space rotation.
    auto& third = scene.CreateGameObject("Third");
    third.GetTransform().SetLocalRotation(Euler(0, 90, 0));
    // The inverse rotation carries a world axis into the object's own frame. Here world x becomes
    // {0, 0, 1}, since the object's own z points along world +x.
    const Vector3 localAxis = glm::inverse(third.GetTransform().LocalRotation()) * Vector3(1, 0, 0);
    third.GetTransform().Rotate(localAxis, 90, Space::Self);
    ExpectSameRotation(third.GetTransform().Rotation(), other.GetTransform().Rotation());
}

TEST_F(TransformTest, TranslateRotateAroundAndConversionsRoundTrip)
{
    auto& parent = scene.CreateGameObject("Parent");
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalEulerAngles({24, 12, 0});
    // Three different factors, so a conversion that mixed up the axes or undid its steps in the
    // wrong order would not come back to p.
    parent.GetTransform().SetLocalScale({2, 3, 4});
    auto& child = scene.CreateGameObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalEulerAngles({0, 45, 0});

    const Vector3 p(0.5f, -1.5f, 2.0f);
    ExpectNear(child.GetTransform().InverseTransformPoint(child.GetTransform().TransformPoint(p)), p);
    ExpectNear(child.GetTransform().InverseTransformDirection(child.GetTransform().TransformDirection(p)), p);
    ExpectNear(child.GetTransform().InverseTransformVector(child.GetTransform().TransformVector(p)), p);

    // Translate along its own axes moves along the world direction of those axes.
    const Vector3 before = child.GetTransform().Position();
    const Vector3 forward = child.GetTransform().Forward();
    child.GetTransform().Translate({0, 0, 10});
    // The distance is 10 world units along the forward direction; the parent's scale does not
    // stretch it.
    ExpectNear(child.GetTransform().Position(), before + forward * 10.0f, 1e-3f);

    auto& root = scene.CreateGameObject("Root");
    root.GetTransform().SetPosition({2, 0, 0});
    // Swings the position about the origin and turns the object with it: {2, 0, 0} goes to {0, 2,
    // 0}, and the object ends up turned by 90 about z.
    root.GetTransform().RotateAround({0, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(root.GetTransform().Position(), {0, 2, 0});
    ExpectNear(root.GetTransform().EulerAngles(), {0, 0, 90});
}

TEST_F(TransformTest, ZeroScaleDoesNotSpreadNaN)
{
    auto& robot = scene.CreateGameObject("Robot");
    robot.GetTransform().SetLocalScale({0, 0, 0});
    auto& arm = scene.CreateGameObject("Arm", &robot.GetTransform());
    // Under a parent of scale zero no local position can lead to this place, and working one out
    // means dividing by zero. Only finite numbers are asked for, not a particular place.
    arm.GetTransform().SetPosition({5, 5, 5});
    const Vector3 local = arm.GetTransform().LocalPosition();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    // Keeping the world placement works out new local values from a collapsed parent, another
    // point where NaN could get in.
    arm.GetTransform().SetParent(nullptr, true);
    EXPECT_TRUE(std::isfinite(arm.GetTransform().LocalScale().x));
}

TEST_F(TransformTest, SiblingOrderAndLookupByName)
{
    auto& panel = scene.CreateGameObject("Panel");
    auto& a = scene.CreateGameObject("A", &panel.GetTransform());
    auto& b = scene.CreateGameObject("B", &panel.GetTransform());
    auto& c = scene.CreateGameObject("C", &panel.GetTransform());
    c.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(panel.GetTransform().GetChild(0), &c.GetTransform());
    EXPECT_EQ(panel.GetTransform().GetChild(1), &a.GetTransform());
    // The order is now C, A, B, so B has moved from index 1 to 2 without being touched itself.
    EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 2);
    a.GetTransform().SetAsLastSibling();
    // Moving A to the end closes the gap it leaves: C, B, A.
    EXPECT_EQ(panel.GetTransform().GetChild(2), &a.GetTransform());
    // An index past the end or below zero gives null, so a caller can probe without checking the
    // count.
    EXPECT_EQ(panel.GetTransform().GetChild(3), nullptr);
    EXPECT_EQ(panel.GetTransform().GetChild(-1), nullptr);

    auto& deep = scene.CreateGameObject("Text", &b.GetTransform());
    // The name is a path, with one child level for each part between slashes. If any part is
    // missing the result is null, not the last object reached.
    EXPECT_EQ(panel.GetTransform().Find("B/Text"), &deep.GetTransform());
    EXPECT_EQ(panel.GetTransform().Find("B/Missing"), nullptr);
    EXPECT_TRUE(deep.GetTransform().IsChildOf(panel.GetTransform()));
    EXPECT_EQ(deep.GetTransform().Root(), &panel.GetTransform());

    // Root objects keep an order too.
    auto& other = scene.CreateGameObject("Other");
    other.GetTransform().SetAsFirstSibling();
    // Panel was created first and would be at the front without the call above.
    EXPECT_EQ(scene.Roots().front(), &other.GetTransform());
}

} // namespace

namespace
{

// The world matrix worked out from the local values, parent by parent, without the kept copy.
engine::Matrix4 FreshWorld(const engine::Transform& t)
{
    // Read from right to left, a point is scaled, then turned, then moved. The test below compares
    // exactly, so this product has to keep the same order and steps as the engine's own.
    const engine::Matrix4 local = glm::translate(engine::Matrix4(1.0f), t.LocalPosition()) *
                                  glm::mat4_cast(t.LocalRotation()) *
                                  glm::scale(engine::Matrix4(1.0f), t.LocalScale());
    // The parent's matrix goes on the left because it acts last; the recursion ends at the object
    // without a parent.
    return t.Parent() ? FreshWorld(*t.Parent()) * local : local;
}

} // namespace

// The kept world matrix follows every way an object or one above it can move, and equals the
// product taken afresh exactly (the renderer and the ray casts read it).
TEST_F(TransformTest, KeptWorldMatrixFollowsEveryChangeAboveIt)
{
    engine::GameObject& root = scene.CreateGameObject("Root");
    engine::GameObject& middle = scene.CreateGameObject("Middle", &root.GetTransform());
    engine::GameObject& leaf = scene.CreateGameObject("Leaf", &middle.GetTransform());
    engine::GameObject& other = scene.CreateGameObject("Other");
    engine::Transform& r = root.GetTransform();
    engine::Transform& m = middle.GetTransform();
    engine::Transform& l = leaf.GetTransform();
    // Middle and leaf both sit away from their parent's origin, so a turn or scale above them also
    // changes where they are.
    m.SetLocalPosition({1.0f, 2.0f, 3.0f});
    l.SetLocalPosition({0.5f, 0.0f, -1.0f});

    struct Step
    {
        // Printed when a comparison fails, to tell which change the kept matrix missed.
        const char* what;
        std::function<void()> change;
    };
    // The steps work on the same objects and add up, so their order matters. Moving the other
    // parent, for example, affects the leaf only because the step before put the middle under it.
    const std::vector<Step> steps{
        {"the root moves",
         [&] {
             r.SetLocalPosition({4.0f, -2.0f, 1.0f});
         }},
        {"the root turns",
         [&] {
             r.SetLocalRotation(Euler({10.0f, 20.0f, 30.0f}));
         }},
        {"the root scales",
         [&] {
             r.SetLocalScale({2.0f, 0.5f, 1.5f});
         }},
        {"the middle turns by Euler angles",
         [&] {
             m.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
         }},
        {"the middle is placed in the world",
         [&] {
             m.SetPosition({-3.0f, 1.0f, 2.0f});
         }},
        {"the middle is turned in the world",
         [&] {
             m.SetRotation(Euler({5.0f, 0.0f, 45.0f}));
         }},
        {"the middle rotates about its axis", [&] { m.Rotate(Vector3(0.0f, 0.0f, 1.0f), 30.0f); }},
        {"the middle translates",
         [&] {
             m.Translate({1.0f, 1.0f, 0.0f}, Space::World);
         }},
        {"the root rotates around a point",
         [&] {
             r.RotateAround({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 15.0f);
         }},
        {"the middle moves under another parent", [&] { m.SetParent(&other.GetTransform(), false); }},
        {"the other parent moves",
         [&] {
             other.GetTransform().SetLocalPosition({0.0f, 7.0f, 0.0f});
         }},
        {"the middle comes back keeping its place", [&] { m.SetParent(&r, true); }},
        {"the middle becomes a root", [&] { m.SetParent(nullptr, true); }},
    };
    for (const Step& step : steps)
    {
        // Read first, so the kept copies are fresh before the change.
        (void)l.LocalToWorldMatrix();
        step.change();
        // No step touches the leaf itself, so its kept matrix can be right only if the change was
        // passed down from above.
        EXPECT_EQ(l.LocalToWorldMatrix(), FreshWorld(l)) << step.what;
        EXPECT_EQ(m.LocalToWorldMatrix(), FreshWorld(m)) << step.what;
        // The fourth column of the matrix holds the translation, which has to agree with the
        // position reported by the transform.
        ExpectNear(Vector3(l.LocalToWorldMatrix()[3]), l.Position(), 1e-3f);
    }
}
