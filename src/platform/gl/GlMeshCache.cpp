/*
 * Builds the shapes at each detail once and points instanced draws at them. Create uploads the
 * static geometry and fixes what does not change in each vertex array; Bind then supplies the one
 * moving part, where in the shared instance buffer a run begins. The draw call follows Bind, with
 * its index count taken from IndexCount.
 */
#include "platform/gl/GlMeshCache.h"

#include <cmath>
#include <cstdint>

#include "platform/gl/MeshBuilder.h"

namespace platform::gl
{
namespace
{

// GL takes an offset into the bound buffer in the form of a pointer.
const void* Offset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

} // namespace

MeshInstance MeshInstance::From(const glm::mat4& model, const glm::vec4& color, const glm::vec4& emission)
{
    // Normals need the inverse transpose to stay perpendicular under uneven scale: scaling x by 2
    // scales a normal's x by 0.5.
    const glm::mat3 linear(model);
    const float det = glm::determinant(linear);
    // A collapsed scale (an item waved out to zero) has no inverse; its normals do not matter.
    const glm::mat3 n = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(linear)) : glm::mat3(1.0f);
    return {model, {glm::vec4(n[0], 0.0f), glm::vec4(n[1], 0.0f), glm::vec4(n[2], 0.0f)}, color, emission};
}

GlMeshCache::~GlMeshCache()
{
    for (Mesh& m : _meshes)
    {
        // A zero name means Create never reached this mesh.
        if (m.vao == 0) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
}

void GlMeshCache::Create()
{
    for (std::size_t i = 0; i < _meshes.size(); ++i)
    {
        // Undoes the index formula in At: entry 7 is shape 7 / 3 = 2 with detail 7 % 3 = 1, the
        // coarse cylinder.
        const auto shape = static_cast<MeshShape>(i / MeshDetailCount);
        const auto detail = static_cast<MeshDetail>(i % MeshDetailCount);
        const MeshData data = detail == MeshDetail::Coarse ? MeshBuilder::BuildCoarse(shape)
                              : detail == MeshDetail::Fine ? MeshBuilder::BuildFine(shape)
                                                           : MeshBuilder::Build(shape);
        Mesh& m = _meshes[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        // The vertex array records this binding, so it has to be made while m.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // These locations step once per instance rather than per vertex; their pointers are set in
        // Bind.
        for (GLuint loc = 2; loc <= 10; ++loc)
        {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
}

void GlMeshCache::Bind(MeshShape shape, MeshDetail detail, GLuint instanceBuffer,
                       std::size_t firstInstance) const
{
    const Mesh& m = At(shape, detail);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The draw call takes no base instance, so the start goes into the pointers. An instance takes
    // 144 bytes, so instance 10 starts at 1440, with its normal columns from 1504 and its colour
    // at 1552.
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(6 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, normal) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, emission)));
}

} // namespace platform::gl
