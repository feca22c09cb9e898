#pragma once
// The part of space a camera shows, used to skip items that cannot land on screen before any
// of their vertices reach GL. A level list keeps every board of the pack in the scene while the
// camera frames about one of them; without this, llvmpipe would shade every board each frame.
//
// The test is conservative: an item is skipped only when its whole bounding box lies beyond
// one clip plane, so an item straddling an edge (or a long, turned bar whose centre is far
// off screen) is still drawn.

#include <glm/glm.hpp>

#include "platform/gl/DrawList.h"

namespace platform::gl
{

class ViewVolume
{
public:
    // viewProjection maps world space (or screen pixels) to GL clip space.
    explicit ViewVolume(const glm::mat4& viewProjection) : _viewProjection(viewProjection) {}

    // False only when the box centre +- halfExtent, in the local space of `model`, lies wholly
    // outside the view (left, right, below, above, nearer than near or farther than far).
    // When `clipExtent` is given it receives half the width and height of the box's bounding
    // rectangle in clip units (2 = the whole view); very large for a camera that is not
    // orthographic, where that size varies across the box.
    bool MayShow(const glm::mat4& model, glm::vec3 centre, glm::vec3 halfExtent,
                 glm::vec2* clipExtent = nullptr) const;

    // The local bounding box of a procedural mesh, as MeshBuilder makes them (unit sized,
    // centred on the origin; the quad is flat in z).
    static glm::vec3 HalfExtent(MeshShape shape);

private:
    glm::mat4 _viewProjection;
};

} // namespace platform::gl
