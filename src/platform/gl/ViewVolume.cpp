#include "platform/gl/ViewVolume.h"

#include <cmath>

namespace platform::gl
{
namespace
{

// Clip coordinates a hair beyond +-1 still count as inside: rounding in the matrices must not
// drop an item that touches the edge.
constexpr float Slack = 1e-4f;

bool IsAffine(const glm::mat4& m)
{
    return m[0][3] == 0.0f && m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f;
}

} // namespace

glm::vec3 ViewVolume::HalfExtent(MeshShape shape)
{
    return shape == MeshShape::Quad ? glm::vec3(0.5f, 0.5f, 0.0f) : glm::vec3(0.5f);
}

bool ViewVolume::MayShow(const glm::mat4& model, glm::vec3 centre, glm::vec3 halfExtent,
                         glm::vec2* clipExtent) const
{
    const glm::mat4 m = _viewProjection * model;
    if (IsAffine(m))
    {
        // Orthographic camera (the game's): w stays 1, and the box's clip-space extent is the
        // absolute sum of its scaled local axes around the projected centre.
        const glm::vec3 c = glm::vec3(m * glm::vec4(centre, 1.0f));
        const glm::vec3 e = glm::abs(glm::vec3(m[0])) * halfExtent.x +
                            glm::abs(glm::vec3(m[1])) * halfExtent.y +
                            glm::abs(glm::vec3(m[2])) * halfExtent.z;
        if (clipExtent) *clipExtent = glm::vec2(e);
        for (int k = 0; k < 3; ++k)
            if (c[k] - e[k] > 1.0f + Slack || c[k] + e[k] < -1.0f - Slack) return false;
        return true;
    }
    // Any other projection: the box is outside when all eight corners are beyond one plane.
    if (clipExtent) *clipExtent = glm::vec2(1e30f);
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner)
    {
        const glm::vec3 s{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        const glm::vec4 p = m * glm::vec4(centre + s * halfExtent, 1.0f);
        const float w = p.w + std::abs(p.w) * Slack;
        for (int k = 0; k < 3; ++k)
        {
            outside[2 * k] += p[k] > w;
            outside[2 * k + 1] += p[k] < -w;
        }
    }
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

} // namespace platform::gl
