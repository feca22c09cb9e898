#pragma once
// The procedural meshes on the GPU: one vertex array per shape and detail (full, or the coarse
// mesh for items only a few pixels big) with its vertex and index buffers, built once when the
// context is up. Instance attributes (locations 2 to 10) are
// pointed at the renderer's per-frame instance buffer before each draw (BindInstances).

#include <array>

#include "platform/gl/DrawList.h"
#include "platform/gl/GlApi.h"

namespace platform::gl
{

// Per-instance data as the mesh shader reads it: model matrix columns, the normal matrix's
// columns (inverse transpose of the model's 3 x 3 part, worked out once per instance on the
// CPU rather than for every vertex), colour, emission.
struct MeshInstance
{
    glm::mat4 model;
    glm::vec4 normal[3];
    glm::vec4 color;
    glm::vec4 emission;

    static MeshInstance From(const glm::mat4& model, const glm::vec4& color, const glm::vec4& emission);
};

class GlMeshCache
{
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    void Create();
    // Binds the shape's vertex array with its instance attributes reading `instanceBuffer` from
    // instance number `firstInstance` on.
    void Bind(MeshShape shape, bool coarse, GLuint instanceBuffer, std::size_t firstInstance) const;
    GLsizei IndexCount(MeshShape shape, bool coarse) const { return At(shape, coarse).indexCount; }

private:
    struct Mesh
    {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    const Mesh& At(MeshShape shape, bool coarse) const
    {
        return _meshes[static_cast<std::size_t>(shape) * 2 + (coarse ? 1 : 0)];
    }
    std::array<Mesh, MeshShapeCount * 2> _meshes{};
};

} // namespace platform::gl
