#pragma once
// Vertex data of the procedural meshes, built on the CPU once at start and handed to the GPU by
// GlMeshCache. Triangles wind counter-clockwise around their outward normal (right-handed
// sense); the renderer accounts for the engine's left-handed space when it sets the front face.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/DrawList.h"

namespace platform::gl
{

struct MeshVertex
{
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

class MeshBuilder
{
public:
    static MeshData Build(MeshShape shape);
    // A lighter mesh of the shape for items that cover only a few pixels on screen, where it
    // looks the same (see CoarseBelowPixels); the shape's own mesh when it has nothing to spare.
    static MeshData BuildCoarse(MeshShape shape);
    // The on-screen size, in pixels, below which the coarse mesh's facets stay within half a
    // pixel of the full one's surface; 0 for shapes that have no coarse mesh.
    static float CoarseBelowPixels(MeshShape shape);
    // A finer mesh of the shape for items that cover much of the screen (a panel, a card on a
    // phone's dense screen), whose rounds would show their facets in the shape's own mesh; the
    // shape's own mesh when it needs none. FineAbovePixels gives the on-screen size above which
    // it is used (0: never).
    static MeshData BuildFine(MeshShape shape);
    static float FineAbovePixels(MeshShape shape);

    static MeshData Box();
    // A unit box whose edges are rounded with the given radius (0 < radius < 0.5).
    static MeshData BevelledBox(float radius = 0.12f, int steps = 2);
    static MeshData Cylinder(int segments = 24);
    static MeshData Sphere(int slices = 24, int stacks = 16);
    static MeshData Quad();
    static MeshData Line();
};

} // namespace platform::gl
