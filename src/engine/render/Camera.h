#pragma once

#include "engine/input/Screen.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"

#include <optional>

namespace engine
{

class Scene;

// An orthographic camera. It looks along its object's forward axis (+z at the identity
// rotation), with x to the right and y up on the screen. OrthographicSize is half the view's
// height in world units; the width follows from the screen's aspect.
//
// Coordinates:
//   viewport  (0, 0) bottom-left to (1, 1) top-right; z is the distance in front of the camera
//   screen    pixels, (0, 0) bottom-left to (Width, Height) top-right; z as for the viewport
//   world     the scene's
// The main camera is the first active one whose object is tagged "MainCamera".
class Camera : public Component
{
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";

    Camera() = default;

    float OrthographicSize = 5.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    Color BackgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // The screen the camera draws to: the running application's, unless one was set here.
    Screen GetScreen() const;
    void SetScreen(const Screen& screen) { _screen = screen; }
    float Aspect() const { return GetScreen().Aspect(); }
    int PixelWidth() const { return GetScreen().Width; }
    int PixelHeight() const { return GetScreen().Height; }

    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The ray from the near plane through the screen point, along the camera's forward axis.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // For the backends: world to camera space (x right, y up, z forward), and camera space to
    // clip space (x, y, z each in -1..1; z -1 at the near plane, +1 at the far plane).
    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;

    // The scene's main camera, or null.
    static Camera* Main(const Scene& scene);

private:
    std::optional<Screen> _screen;
};

} // namespace engine
