// The procedural meshes: unit size, valid indices, and every triangle wound counter-clockwise
// around the outward normal. A triangle wound the other way would be culled by the renderer
// and leave a hole in the node or arc it belongs to.
#include "platform/gl/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::gl::MeshBuilder;
using platform::gl::MeshShape;

namespace
{

class MeshShapes : public ::testing::TestWithParam<MeshShape>
{
};

TEST_P(MeshShapes, AreUnitSizedWithOutwardFacingTriangles)
{
    const auto mesh = MeshBuilder::Build(GetParam());
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.vertices)
    {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(hi.x, 0.5f, 1e-4f);
    EXPECT_NEAR(lo.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hi.y, 0.5f, 1e-4f);
    EXPECT_NEAR(lo.y, -0.5f, 1e-4f);

    int degenerate = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
    {
        ASSERT_LT(mesh.indices[t], mesh.vertices.size());
        ASSERT_LT(mesh.indices[t + 1], mesh.vertices.size());
        ASSERT_LT(mesh.indices[t + 2], mesh.vertices.size());
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f)
        {
            ++degenerate;
            continue;
        }
        const glm::vec3 normal = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << t / 3 << " faces inwards";
    }
    // The bevelled box collapses a few corner cells; nothing else should.
    EXPECT_LE(degenerate, GetParam() == MeshShape::BevelledBox ? 200 : 0);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, MeshShapes,
                         ::testing::Values(MeshShape::Box, MeshShape::BevelledBox, MeshShape::Cylinder,
                                           MeshShape::Sphere, MeshShape::Quad, MeshShape::Line));

TEST(MeshBuilder, QuadFacesTheCameraAndSphereIsRound)
{
    const auto quad = MeshBuilder::Quad();
    for (const auto& v : quad.vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
    for (const auto& v : MeshBuilder::Sphere().vertices)
        EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-4f);
}

TEST(MeshBuilder, BevelledBoxKeepsFlatFacesAndRoundsEdges)
{
    const auto mesh = MeshBuilder::BevelledBox(0.1f, 3);
    bool flatCentre = false, roundedCorner = false;
    for (const auto& v : mesh.vertices)
    {
        if (std::abs(v.position.z + 0.5f) < 1e-5f && std::abs(v.position.x) < 0.401f &&
            std::abs(v.position.y) < 0.401f)
            flatCentre = flatCentre || v.normal == glm::vec3(0, 0, -1);
        if (glm::all(glm::greaterThan(glm::abs(v.position), glm::vec3(0.45f)))) roundedCorner = true;
    }
    EXPECT_TRUE(flatCentre);
    EXPECT_TRUE(roundedCorner);
    // No point reaches an edge of the sharp unit cube.
    for (const auto& v : mesh.vertices)
    {
        const glm::vec3 a = glm::abs(v.position);
        const int onFaces = (a.x > 0.499f) + (a.y > 0.499f) + (a.z > 0.499f);
        EXPECT_LE(onFaces, 1);
    }
}

} // namespace

namespace
{

// The coarse meshes drawn for items a few pixels big: same unit bounds, outward normals, and
// much less vertex and triangle work than the full meshes.
TEST(MeshBuilder, CoarseMeshesAreLighterWithTheSameBounds)
{
    for (MeshShape shape : {MeshShape::BevelledBox, MeshShape::Sphere, MeshShape::Cylinder})
    {
        const auto full = MeshBuilder::Build(shape);
        const auto coarse = MeshBuilder::BuildCoarse(shape);
        EXPECT_LT(coarse.vertices.size() * 3, full.vertices.size() * 2) << static_cast<int>(shape);
        EXPECT_LT(coarse.indices.size() * 3, full.indices.size() * 2) << static_cast<int>(shape);
        EXPECT_GT(MeshBuilder::CoarseBelowPixels(shape), 0.0f);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : coarse.vertices)
        {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(hi.y, 0.5f, 1e-4f);
        EXPECT_NEAR(lo.y, -0.5f, 1e-4f);
    }
    EXPECT_EQ(MeshBuilder::CoarseBelowPixels(MeshShape::Box), 0.0f) << "flat shapes have nothing to spare";
    EXPECT_EQ(MeshBuilder::BuildCoarse(MeshShape::Box).vertices.size(), MeshBuilder::Box().vertices.size());
}

} // namespace
