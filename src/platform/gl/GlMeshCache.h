#pragma once
// The procedural meshes on the GPU: one vertex array per shape and detail (full, the coarse
// mesh for items only a few pixels big, or the fine one for items that cover much of the
// screen) with its vertex and index buffers, built once when the context is up. Instance attributes
// (locations 2 to 10) are pointed at the renderer's per-frame instance buffer before each draw
// (BindInstances).

#include <array>

#include "platform/gl/DrawList.h"
#include "platform/gl/GlApi.h"

namespace platform::gl
{

// Which of a shape's meshes an item is drawn with.
enum class MeshDetail : unsigned char
{
    Full,
    Coarse,
    Fine,
};
inline constexpr int MeshDetailCount = 3;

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
    void Bind(MeshShape shape, MeshDetail detail, GLuint instanceBuffer, std::size_t firstInstance) const;
    GLsizei IndexCount(MeshShape shape, MeshDetail detail) const { return At(shape, detail).indexCount; }

private:
    struct Mesh
    {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    const Mesh& At(MeshShape shape, MeshDetail detail) const
    {
        return _meshes[static_cast<std::size_t>(shape) * MeshDetailCount + static_cast<std::size_t>(detail)];
    }
    std::array<Mesh, MeshShapeCount * MeshDetailCount> _meshes{};
};

} // namespace platform::gl
