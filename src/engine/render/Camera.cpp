/*
 * Converts points between screen, viewport and world space and builds the matrices for drawing.
 * Screen conversions go through viewport space, so the view's size and the object's pose enter
 * only in the viewport-to-world step and its inverse. The transform's position and rotation are
 * used, but not its scale.
 */
#include "engine/render/Camera.h"

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine
{

Screen Camera::GetScreen() const
{
    // A screen set on the camera wins over the application's; with neither, a default Screen is
    // used.
    if (_screen) return *_screen;
    if (const Application* app = Application::TryCurrent()) return app->GetScreen();
    return Screen{};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    const float halfHeight = OrthographicSize;
    const float halfWidth = OrthographicSize * Aspect();
    // With OrthographicSize 5 and aspect 2, viewport (1, 0.5, 3) becomes local (10, 0, 3): the
    // right edge, mid-height, 3 units ahead.
    const Vector3 local((viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight,
                        viewport.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const Transform& t = GetTransform();
    const Vector3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float halfHeight = OrthographicSize;
    const float halfWidth = OrthographicSize * Aspect();
    // A view of zero width or height maps every point to the middle, 0.5, instead of dividing by
    // zero.
    const float x = halfWidth != 0.0f ? local.x / (2.0f * halfWidth) + 0.5f : 0.5f;
    const float y = halfHeight != 0.0f ? local.y / (2.0f * halfHeight) + 0.5f : 0.5f;
    return {x, y, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
    const Screen size = GetScreen();
    // An empty screen divides by 1, which keeps the result finite.
    const float w = size.Width > 0 ? static_cast<float>(size.Width) : 1.0f;
    const float h = size.Height > 0 ? static_cast<float>(size.Height) : 1.0f;
    return {screen.x / w, screen.y / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const
{
    const Screen size = GetScreen();
    return {viewport.x * static_cast<float>(size.Width), viewport.y * static_cast<float>(size.Height),
            viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const
{
    // The viewport's z is replaced by the near plane, so the z passed in has no effect on the ray.
    return Ray(ViewportToWorldPoint({viewport.x, viewport.y, NearClipPlane}), GetTransform().Forward());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4 Camera::WorldToCameraMatrix() const
{
    const Transform& t = GetTransform();
    const Matrix4 rotation = glm::mat4_cast(glm::inverse(t.Rotation()));
    // The world is first moved so the camera sits at the origin, then turned back by its rotation;
    // the other order would turn the offset wrongly.
    return rotation * glm::translate(Matrix4(1.0f), -t.Position());
}

Matrix4 Camera::ProjectionMatrix() const
{
    const float halfHeight = OrthographicSize != 0.0f ? OrthographicSize : 1.0f;
    const float halfWidth = halfHeight * Aspect();
    const float depth = FarClipPlane - NearClipPlane != 0.0f ? FarClipPlane - NearClipPlane : 1.0f;
    Matrix4 m(1.0f);
    m[0][0] = 1.0f / halfWidth;
    m[1][1] = 1.0f / halfHeight;
    m[2][2] = 2.0f / depth;
    // With planes at 0.3 and 1000, depth is 999.7: z = 0.3 gives (0.6 - 1000.3) / 999.7 = -1, and
    // z = 1000 gives +1.
    m[3][2] = -(FarClipPlane + NearClipPlane) / depth;
    return m;
}

Camera* Camera::Main(const Scene& scene)
{
    // Asked for in every frame: the walk stops at the first match and allocates nothing.
    Camera* found = nullptr;
    scene.FindWithTag(MainCameraTag,
                      [&](GameObject& object)
                      {
                          Camera* camera = object.GetComponent<Camera>();
                          // Returning false moves the search on to the next tagged object, so a
                          // disabled camera does not hide an active one.
                          if (camera == nullptr || !camera->IsActiveAndEnabled()) return false;
                          found = camera;
                          return true;
                      });
    return found;
}

} // namespace engine
