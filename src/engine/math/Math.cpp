#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace engine
{

Quaternion AngleAxis(float degrees, Vector3 axis)
{
    const float length = glm::length(axis);
    if (!(length > 0.0f) || !std::isfinite(length)) return IdentityRotation();
    return glm::angleAxis(degrees * Deg2Rad, axis / length);
}

Quaternion Euler(Vector3 degrees)
{
    const Quaternion qx = glm::angleAxis(degrees.x * Deg2Rad, Vectors::Right);
    const Quaternion qy = glm::angleAxis(degrees.y * Deg2Rad, Vectors::Up);
    const Quaternion qz = glm::angleAxis(degrees.z * Deg2Rad, Vectors::Forward);
    return qy * qx * qz;
}

Vector3 ToEuler(Quaternion rotation)
{
    // With R = Ry(b) * Rx(a) * Rz(c): m12 = -sin a, m02 = sin b cos a, m22 = cos b cos a,
    // m10 = cos a sin c, m11 = cos a cos c (m<row><column>; glm indexes [column][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float m12 = m[2][1];
    const float sinA = std::clamp(-m12, -1.0f, 1.0f);
    float a = std::asin(sinA);
    float b = 0.0f;
    float c = 0.0f;
    if (std::fabs(sinA) < 0.9999995f)
    {
        b = std::atan2(m[2][0], m[2][2]);
        c = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Gimbal lock: z is folded into y. With c = 0, m00 = cos b and m20 = -sin b.
        b = std::atan2(-m[0][2], m[0][0]);
        a = sinA > 0.0f ? Pi / 2.0f : -Pi / 2.0f;
    }
    return {Repeat360(a * Rad2Deg), Repeat360(b * Rad2Deg), Repeat360(c * Rad2Deg)};
}

float Repeat360(float degrees)
{
    if (!std::isfinite(degrees)) return 0.0f;
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a tiny negative number plus 360 can round to exactly 360.
    if (r >= 360.0f) r = 0.0f;
    return r;
}

float DeltaAngle(float from, float to)
{
    float d = Repeat360(to - from);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool Approximately(float a, float b)
{
    const float scale = std::max({1e-6f, std::fabs(a) * 1e-6f, std::fabs(b) * 1e-6f});
    return std::fabs(a - b) < scale * 8.0f;
}

} // namespace engine
