// The orthographic camera's conversions, ray casts against turned and scaled boxes, and pointer
// presses delivered to the collider under the pointer.

#include "engine/Engine.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/runtime/Application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using engine::Vector3;

// Compares each component on its own, so the tolerance is not a limit on the distance between the
// points.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Sets up a 720 x 1280 view with a camera at z = -10 looking along +z. Until a test moves the
// camera, a depth d from it lies at world z = d - 10.
struct CameraScene : ::testing::Test
{
    engine::Engine Engine;
    // Refers to a component held by an object in Engine's scene, so it is not deleted here.
    engine::Camera* Cam = nullptr;

    void SetUp() override
    {
        engine::GameObject& object = Engine.GetScene().CreateGameObject("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        Cam = &object.AddComponent<engine::Camera>();
        Cam->OrthographicSize = 5.0f;
        engine::Screen screen;
        screen.Width = 720;
        screen.Height = 1280;
        Cam->SetScreen(screen);
    }

    // Makes a root object, so its local position, turn and scale are also its world ones. Note the
    // order: this helper takes size before center, while the BoxCollider constructor takes center
    // before size.
    engine::BoxCollider& Box(Vector3 position, Vector3 euler, Vector3 scale, Vector3 size = Vector3(1.0f),
                             Vector3 center = Vector3(0.0f))
    {
        engine::GameObject& object = Engine.GetScene().CreateGameObject("Box");
        object.GetTransform().SetLocalPosition(position);
        object.GetTransform().SetLocalEulerAngles(euler);
        object.GetTransform().SetLocalScale(scale);
        return object.AddComponent<engine::BoxCollider>(center, size);
    }
};

TEST_F(CameraScene, ViewportScreenAndWorldAgree)
{
    // Half height 5; the width follows the 720 x 1280 aspect: half width 2.8125.
    ExpectNear(Cam->ViewportToWorldPoint({0.5f, 0.5f, 10.0f}), {0.0f, 0.0f, 0.0f});
    // The z of a viewport point is the distance from the camera, so 0.3 lands at -10 + 0.3 = -9.7.
    ExpectNear(Cam->ViewportToWorldPoint({0.0f, 0.0f, 0.3f}), {-2.8125f, -5.0f, -9.7f});
    ExpectNear(Cam->ViewportToWorldPoint({1.0f, 1.0f, 10.0f}), {2.8125f, 5.0f, 0.0f});
    // Pixels count from the bottom left, so (720, 0) is the bottom right corner.
    ExpectNear(Cam->ScreenToWorldPoint({720.0f, 0.0f, 10.0f}), {2.8125f, -5.0f, 0.0f});
    ExpectNear(Cam->WorldToScreenPoint({0.0f, 0.0f, 0.0f}), {360.0f, 640.0f, 10.0f});
    // x: 1.40625 is half of 2.8125, so 0.5 + 0.25 = 0.75. y: -2.5 is half of -5, so 0.25. Depth: 3
    // - (-10) = 13.
    ExpectNear(Cam->WorldToViewportPoint({1.40625f, -2.5f, 3.0f}), {0.75f, 0.25f, 13.0f});

    // A turned and moved camera: round trips hold and the centre follows the camera.
    Cam->GetTransform().SetLocalPosition({3.0f, -2.0f, -8.0f});
    Cam->GetTransform().SetLocalEulerAngles({10.0f, 30.0f, 5.0f});
    Cam->OrthographicSize = 7.5f;
    // The last point lies outside the view (x above 1, y below 0); the conversions must not clamp
    // it.
    for (const Vector3 p :
         {Vector3(0.1f, 0.9f, 2.0f), Vector3(0.5f, 0.5f, 0.0f), Vector3(1.3f, -0.2f, 40.0f)})
        ExpectNear(Cam->WorldToViewportPoint(Cam->ViewportToWorldPoint(p)), p);
    // The centre of the view at depth 0 is the camera's own position, whatever its turn.
    ExpectNear(Cam->ViewportToWorldPoint({0.5f, 0.5f, 0.0f}), {3.0f, -2.0f, -8.0f});

    // The width and height of the view at the near plane, as the camera fit measures them.
    const Vector3 corner = Cam->ViewportToWorldPoint({0, 0, Cam->NearClipPlane});
    // Lengths of differences between corners do not depend on where the camera stands or how it is
    // turned. With a half height of 7.5 the view is 15 high and 15 * 720 / 1280 = 8.4375 wide.
    const float width = glm::length(Cam->ViewportToWorldPoint({1, 0, Cam->NearClipPlane}) - corner);
    const float height = glm::length(Cam->ViewportToWorldPoint({0, 1, Cam->NearClipPlane}) - corner);
    EXPECT_NEAR(height, 15.0f, 1e-4f);
    EXPECT_NEAR(width, 15.0f * 720.0f / 1280.0f, 1e-4f);
}

TEST_F(CameraScene, ProjectionMapsTheViewToClipSpace)
{
    const engine::Matrix4 m = Cam->ProjectionMatrix() * Cam->WorldToCameraMatrix();
    // Subtracting 10 turns a clip distance into world z for the camera at -10. The top right
    // corner on the far plane must map to (1, 1, 1), and the centre of the near plane to depth -1,
    // so clip depth runs from -1 to 1.
    const engine::Vector4 topRightFar = m * engine::Vector4(2.8125f, 5.0f, Cam->FarClipPlane - 10.0f, 1.0f);
    const engine::Vector4 centreNear = m * engine::Vector4(0.0f, 0.0f, Cam->NearClipPlane - 10.0f, 1.0f);
    // An orthographic projection leaves w at 1, so dropping it needs no division.
    ExpectNear(Vector3(topRightFar), {1.0f, 1.0f, 1.0f});
    ExpectNear(Vector3(centreNear), {0.0f, 0.0f, -1.0f});
}

TEST_F(CameraScene, ScreenPointToRayStartsAtTheNearPlane)
{
    // 960 of 1280 pixels is 0.75 of the height: (0.75 - 0.5) * 10 = 2.5 in world y. The z of -9.7
    // is the near plane, 0.3 in front of the camera.
    const engine::Ray ray = Cam->ScreenPointToRay({360.0f, 960.0f, 0.0f});
    ExpectNear(ray.Origin, {0.0f, 2.5f, -9.7f});
    ExpectNear(ray.Direction, {0.0f, 0.0f, 1.0f});
    // Main finds the camera of the object that SetUp tagged "MainCamera".
    EXPECT_EQ(engine::Camera::Main(Engine.GetScene()), Cam);
}

TEST_F(CameraScene, RaycastsAgainstTurnedAndScaledBoxes)
{
    struct Case
    {
        const char* Name;
        // Size and Center are in the box's local space, so Scale and Euler act on them too.
        Vector3 Position, Euler, Scale, Size, Center;
        engine::Ray Ray;
        bool Hit;
        // Compared only when a hit is expected, so cases that miss leave it empty.
        Vector3 Point;
    };
    // Half the diagonal of a unit square, about 0.7071. Turned 45 degrees, a unit box at z = 5 has
    // its edge at 5 - 0.7071 = 4.2929. Its faces fall back by 1 for each 1 sideways, so a ray at x
    // = 0.6 hits at 4.8929.
    const float s45 = std::sqrt(0.5f);
    // An unturned unit box at z = 5 has its front at 4.5; scaled by 4 along z its half depth is 2,
    // so the front is at 3. The slab scaled 4 by 0.5 and turned 90 degrees about z spans y from -2
    // to 2 but x only from -0.25 to 0.25: a ray at y = 1.5 hits, one at x = 1.5 misses.
    const Case cases[] = {
        {"unit box straight ahead",
         {0, 0, 5},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{0, 0, 0}, {0, 0, 1}},
         true,
         {0, 0, 4.5f}},
        {"scaled 4x along z is hit earlier",
         {0, 0, 5},
         {0, 0, 0},
         {1, 1, 4},
         {1, 1, 1},
         {0, 0, 0},
         {{0, 0, 0}, {0, 0, 1}},
         true,
         {0, 0, 3}},
        {"scaled along x reaches a ray beside it",
         {0, 0, 5},
         {0, 0, 0},
         {3, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{1.2f, 0, 0}, {0, 0, 1}},
         true,
         {1.2f, 0, 4.5f}},
        {"unscaled misses that ray",
         {0, 0, 5},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{1.2f, 0, 0}, {0, 0, 1}},
         false,
         {}},
        {"turned 45 degrees about y: the edge comes first",
         {0, 0, 5},
         {0, 45, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{0, 0, 0}, {0, 0, 1}},
         true,
         {0, 0, 5 - s45}},
        {"turned 45 degrees: a ray past the face's reach but inside the corner's",
         {0, 0, 5},
         {0, 45, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{0.6f, 0, 0}, {0, 0, 1}},
         true,
         {0.6f, 0, 5 - s45 + 0.6f}},
        {"turned about z, scaled flat: a thin tilted slab",
         {0, 0, 5},
         {0, 0, 90},
         {4, 0.5f, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{0, 1.5f, 0}, {0, 0, 1}},
         true,
         {0, 1.5f, 4.5f}},
        {"turned about z, scaled flat: missed to the side",
         {0, 0, 5},
         {0, 0, 90},
         {4, 0.5f, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{1.5f, 0, 0}, {0, 0, 1}},
         false,
         {}},
        {"flat box (size z 0) is hit from the front",
         {0, 0, 5},
         {0, 0, 0},
         {1, 1, 1},
         {6, 4, 0},
         {0, 0, 0},
         {{2, 1, 0}, {0, 0, 1}},
         true,
         {2, 1, 5}},
        {"centre offset in local space follows rotation",
         {0, 0, 5},
         {0, 0, 90},
         {1, 1, 1},
         {1, 1, 1},
         {2, 0, 0},
         {{0, 2, 0}, {0, 0, 1}},
         true,
         {0, 2, 4.5f}},
        {"behind the ray's origin",
         {0, 0, -5},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{0, 0, 0}, {0, 0, 1}},
         false,
         {}},
        {"starting inside hits at the origin",
         {0, 0, 0},
         {0, 0, 0},
         {2, 2, 2},
         {1, 1, 1},
         {0, 0, 0},
         {{0.1f, 0, 0}, {0, 0, 1}},
         true,
         {0.1f, 0, 0}},
        {"beyond the distance",
         {0, 0, 200},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{0, 0, 0}, {0, 0, 1}},
         false,
         {}},
        {"scaled to nothing",
         {0, 0, 5},
         {0, 0, 0},
         {0, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         {{0, 0, 0}, {0, 0, 1}},
         false,
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        engine::BoxCollider& box = Box(c.Position, c.Euler, c.Scale, c.Size, c.Center);
        // The reach of 100 is what makes the box at z = 200 a miss, its front being at 199.5.
        const auto hit = engine::Physics::Raycast(box, c.Ray, 100.0f);
        // An ASSERT, because the checks below depend on hit and expectation agreeing; a mismatch
        // ends the whole test at this case.
        ASSERT_EQ(hit.has_value(), c.Hit);
        if (hit)
        {
            ExpectNear(hit->Point, c.Point);
            // The distance must be in world units even for scaled boxes, where a length measured
            // in the box's local space would differ.
            EXPECT_NEAR(hit->Distance, glm::length(c.Point - c.Ray.Origin), 1e-4f);
            EXPECT_EQ(hit->Collider, &box);
        }
        // Each case cleans up its own box. This stays last in the loop, since `box` and the hit
        // refer to the object being destroyed.
        Engine.GetScene().DestroyImmediate(&box.GetGameObject());
    }
}

TEST_F(CameraScene, SceneRaycastFindsTheNearestEnabledCollider)
{
    // The farther box is added first, so a raycast that returned the first collider it met would
    // fail here.
    engine::BoxCollider& far = Box({0, 0, 8}, {}, Vector3(1.0f));
    engine::BoxCollider& near = Box({0, 0, 4}, {}, Vector3(1.0f));
    const engine::Ray ray({0, 0, -9}, {0, 0, 1});
    auto hit = engine::Physics::Raycast(Engine.GetScene(), ray, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, &near);

    // Two ways of taking a collider out: switching off the component here, and deactivating its
    // whole object further down. After both, the ray finds nothing.
    near.SetEnabled(false);
    hit = engine::Physics::Raycast(Engine.GetScene(), ray, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, &far);

    far.GetGameObject().SetActive(false);
    EXPECT_FALSE(engine::Physics::Raycast(Engine.GetScene(), ray, 100.0f));
}

TEST_F(CameraScene, SceneRaycastGivesEquallyNearHitsToTheFirstInSceneOrder)
{
    // Both boxes fill the same space, so the ray meets them at the same distance and only the
    // order can decide.
    engine::BoxCollider& first = Box({0, 0, 4}, {}, Vector3(1.0f));
    engine::BoxCollider& second = Box({0, 0, 4}, {}, Vector3(1.0f));
    const engine::Ray ray({0, 0, -9}, {0, 0, 1});
    auto hit = engine::Physics::Raycast(Engine.GetScene(), ray, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, &first);

    // The scene's order, not the order the colliders were added in.
    second.GetTransform().SetAsFirstSibling();
    hit = engine::Physics::Raycast(Engine.GetScene(), ray, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, &second);

    // A collider added later under an earlier object comes before one on a later root.
    engine::GameObject& child = Engine.GetScene().CreateGameObject("Child", &second.GetTransform());
    engine::BoxCollider& inner = child.AddComponent<engine::BoxCollider>(Vector3(0.0f), Vector3(1.0f));
    // Only the parent's collider is switched off; its object stays active, and so does the child.
    second.SetEnabled(false);
    hit = engine::Physics::Raycast(Engine.GetScene(), ray, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, &inner);

    // Destroying the parent takes the child and its collider along, which leaves `first` as the
    // only box.
    Engine.GetScene().DestroyImmediate(&second.GetGameObject());
    hit = engine::Physics::Raycast(Engine.GetScene(), ray, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, &first);
}

// Counts the presses its object receives.
class PressCounter : public engine::Component
{
public:
    int Presses = 0;

protected:
    // Called by the engine when a press lands on this object's collider; the count is all the test
    // needs to see.
    void OnPointerDown() override { ++Presses; }
};

TEST_F(CameraScene, PointerPressesReachTheColliderUnderThePointer)
{
    engine::Application::Settings settings;
    engine::Application app(Engine, std::move(settings));
    engine::Screen screen;
    screen.Width = 720;
    screen.Height = 1280;
    // The same size as the fixture gave the camera, so pixel positions match the world points
    // worked out below.
    app.SetScreen(screen);

    // The turn about z leaves the box's centre where it is, directly under the first press.
    engine::BoxCollider& box = Box({0, 2.5f, 0}, {0, 0, 30}, Vector3(1.0f));
    // On the same object as the collider, because that object is the one that receives the press.
    auto& counter = box.GetGameObject().AddComponent<PressCounter>();

    engine::PointerEvent press;
    press.Id = 3;
    press.Phase = engine::PointerPhase::Down;
    press.Position = {360.0f, 960.0f}; // world (0, 2.5): the box
    app.GetInput().PushPointer(press);
    // The press is queued before the frame and the count read after it, as the frame is what
    // delivers it.
    Engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(counter.Presses, 1);

    press.Id = 4;
    press.Position = {360.0f, 320.0f}; // world (0, -2.5): nothing there
    app.GetInput().PushPointer(press);
    Engine.Frame(1.0f / 60.0f);
    // Still 1 from the first press: a press on empty space reaches nobody.
    EXPECT_EQ(counter.Presses, 1);

    // The third press repeats the first one's position, so the switched-off collider is the only
    // thing that can make the difference.
    box.SetEnabled(false);
    press.Id = 5;
    press.Position = {360.0f, 960.0f};
    app.GetInput().PushPointer(press);
    Engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(counter.Presses, 1) << "a switched-off collider takes no presses";
}

} // namespace
