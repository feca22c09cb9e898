// The procedural meshes: unit size, valid indices, and every triangle wound counter-clockwise
// around the outward normal. A triangle wound the other way would be culled by the renderer
// and leave a hole in the node or arc it belongs to.
#include "platform/gl/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// How far the bevel's facets lie inside a true round, in pixels of a box `pixels` across: the
// deepest triangle centre or edge midpoint below the rounded box's surface (radius 0.12).
float FacetDepthPixels(const platform::gl::MeshData& mesh, float pixels)
{
    const float inner = 0.5f - 0.12f;
    float deepest = 0.0f;
    const auto depth = [&](glm::vec3 p)
    {
        const glm::vec3 out = glm::max(glm::abs(p) - glm::vec3(inner), glm::vec3(0.0f));
        deepest = std::max(deepest, 0.12f - glm::length(out));
    };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]].position,
                        b = mesh.vertices[mesh.indices[t + 1]].position,
                        c = mesh.vertices[mesh.indices[t + 2]].position;
        depth((a + b + c) / 3.0f);
        depth((a + b) * 0.5f);
        depth((b + c) * 0.5f);
        depth((a + c) * 0.5f);
    }
    return deepest * pixels;
}

// Each of the bevel's meshes rounds its edges to within a pixel or so at the largest size it is
// drawn at: the coarse one below CoarseBelowPixels, the shape's own up to FineAbovePixels, the
// fine one up to a panel the height of a phone's screen at pixel ratio 3 (2 532 px).
TEST(MeshBuilder, TheBevelLooksRoundAtEverySizeItIsDrawnAt)
{
    const MeshShape bevel = MeshShape::BevelledBox;
    struct Case
    {
        const char* Name;
        platform::gl::MeshData Mesh;
        float Pixels;
        float MaxDepth;
    };
    const Case cases[] = {
        // The corners, where three rounds meet, lie a little deeper than the edges.
        {"coarse", MeshBuilder::BuildCoarse(bevel), MeshBuilder::CoarseBelowPixels(bevel), 1.0f},
        {"own", MeshBuilder::Build(bevel), MeshBuilder::FineAbovePixels(bevel), 3.0f},
        {"fine", MeshBuilder::BuildFine(bevel), 2532.0f, 0.75f},
    };
    for (const Case& c : cases)
    {
        const float depth = FacetDepthPixels(c.Mesh, c.Pixels);
        std::printf(
            "# figure: bevel facets of the %s mesh at %.0f px: %.2f px inside the round, %zu vertices\n",
            c.Name, c.Pixels, depth, c.Mesh.vertices.size());
        EXPECT_LE(depth, c.MaxDepth) << c.Name;
    }
    EXPECT_EQ(MeshBuilder::FineAbovePixels(MeshShape::Sphere), 0.0f) << "its own mesh is round enough";
}

} // namespace
