#pragma once
// Vector, quaternion and angle helpers shared by the scene tree, the tweens and the renderers.
//
// Conventions (those of the mainstream component engines, so scene code reads naturally):
// left-handed, x to the right, y up, z away from the camera. Angles in the game are degrees.
// A positive rotation about an axis turns y towards z about x, z towards x about y and x towards
// y about z, which is the ordinary quaternion rotation; only the GL backend's projection knows
// about handedness. Euler angles are applied z first, then x, then y (rotation = Ry * Rx * Rz),
// and read back in the range [0, 360).

#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine
{

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Vectors
{
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Back{0.0f, 0.0f, -1.0f};
} // namespace Vectors

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

/// The identity rotation.
inline Quaternion IdentityRotation()
{
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation of `degrees` about `axis` (normalised here; a zero axis gives the identity).
Quaternion AngleAxis(float degrees, Vector3 axis);

/// Rotation from Euler angles in degrees, applied z, then x, then y.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z)
{
    return Euler(Vector3(x, y, z));
}

/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of `Euler`. At the poles
/// (x = ±90) the z angle is taken as 0 and y carries the whole turn.
Vector3 ToEuler(Quaternion rotation);

/// `degrees` wrapped into [0, 360).
float Repeat360(float degrees);

/// Shortest signed difference `to - from` in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t)
{
    return a + (b - a) * t;
}
inline float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

/// True when the two floats are equal up to a few units of float precision relative to their
/// size (and 1e-6 near zero).
bool Approximately(float a, float b);

} // namespace engine
