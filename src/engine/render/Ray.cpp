/*
 * Builds a ray with a unit direction; a zero-length one becomes +z, avoiding division by zero.
 */
#include "engine/render/Ray.h"

#include <glm/geometric.hpp>

namespace engine
{

Ray::Ray(Vector3 origin, Vector3 direction) : Origin(origin)
{
    const float length = glm::length(direction);
    Direction = length > 0.0f ? direction / length : Vector3(0.0f, 0.0f, 1.0f);
}

} // namespace engine
