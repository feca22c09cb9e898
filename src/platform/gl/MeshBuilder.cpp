#include "platform/gl/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace platform::gl
{
namespace
{

std::uint16_t Index(const MeshData& mesh)
{
    return static_cast<std::uint16_t>(mesh.vertices.size());
}

// One face of a cube as a grid of (steps + 1)^2 points spanning -0.5..0.5, wound so that its
// triangles face along `normal`.
void AddFaceGrid(MeshData& mesh, glm::vec3 normal, glm::vec3 u, glm::vec3 v, int steps)
{
    const std::uint16_t base = Index(mesh);
    for (int j = 0; j <= steps; ++j)
    {
        for (int i = 0; i <= steps; ++i)
        {
            const float a = static_cast<float>(i) / static_cast<float>(steps) - 0.5f;
            const float b = static_cast<float>(j) / static_cast<float>(steps) - 0.5f;
            mesh.vertices.push_back({normal * 0.5f + u * a + v * b, normal});
        }
    }
    const int row = steps + 1;
    for (int j = 0; j < steps; ++j)
    {
        for (int i = 0; i < steps; ++i)
        {
            const auto p = static_cast<std::uint16_t>(base + j * row + i);
            const auto right = static_cast<std::uint16_t>(p + 1);
            const auto up = static_cast<std::uint16_t>(p + row);
            const auto diag = static_cast<std::uint16_t>(p + row + 1);
            mesh.indices.insert(mesh.indices.end(), {p, right, diag, p, diag, up});
        }
    }
}

// The six faces, each with u x v = normal so the grid winds counter-clockwise seen from outside.
void AddCubeFaces(MeshData& mesh, int steps)
{
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    AddFaceGrid(mesh, x, -z, y, steps);
    AddFaceGrid(mesh, -x, z, y, steps);
    AddFaceGrid(mesh, y, x, -z, steps);
    AddFaceGrid(mesh, -y, x, z, steps);
    AddFaceGrid(mesh, z, x, y, steps);
    AddFaceGrid(mesh, -z, -x, y, steps);
}

// Merges vertices that have the same position and normal (the seams where the bevelled box's
// faces meet, a sphere's poles and seam, a cylinder's seam) and drops the triangles that the
// merge leaves without area. llvmpipe shades each distinct vertex of a batch once, so every
// duplicate removed is vertex work saved on every instance; the surface is unchanged.
void Weld(MeshData& mesh)
{
    constexpr float Tolerance = 1e-5f;
    // Kept vertices are found through a grid of cells ten times the tolerance: a vertex within
    // the tolerance of a kept one lies in the same cell or a neighbouring one, so each vertex is
    // compared with a few others rather than with every one kept (a fine bevel has thousands).
    constexpr float Cell = 10.0f * Tolerance;
    const auto cellOf = [](glm::vec3 p) { return glm::ivec3(glm::floor(p / Cell)); };
    const auto keyOf = [](glm::ivec3 c)
    {
        const auto part = [](int v)
        { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) & 0x1FFFFFu); };
        return part(c.x) | (part(c.y) << 21) | (part(c.z) << 42);
    };
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells;
    std::vector<MeshVertex> kept;
    std::vector<std::uint16_t> remap(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
    {
        const MeshVertex& v = mesh.vertices[i];
        const glm::ivec3 cell = cellOf(v.position);
        // The first kept vertex that matches, as a scan over all of them in order would find.
        std::size_t found = kept.size();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz)
                {
                    const auto near = cells.find(keyOf(cell + glm::ivec3(dx, dy, dz)));
                    if (near == cells.end()) continue;
                    for (const std::size_t k : near->second)
                        if (k < found &&
                            glm::all(glm::lessThan(glm::abs(kept[k].position - v.position),
                                                   glm::vec3(Tolerance))) &&
                            glm::all(
                                glm::lessThan(glm::abs(kept[k].normal - v.normal), glm::vec3(Tolerance))))
                            found = k;
                }
        if (found == kept.size())
        {
            cells[keyOf(cell)].push_back(kept.size());
            kept.push_back(v);
        }
        remap[i] = static_cast<std::uint16_t>(found);
    }
    std::vector<std::uint16_t> indices;
    indices.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        const std::uint16_t a = remap[mesh.indices[t]], b = remap[mesh.indices[t + 1]],
                            c = remap[mesh.indices[t + 2]];
        if (a == b || b == c || a == c) continue;
        indices.insert(indices.end(), {a, b, c});
    }
    mesh.vertices = std::move(kept);
    mesh.indices = std::move(indices);
}

} // namespace

MeshData MeshBuilder::Build(MeshShape shape)
{
    switch (shape)
    {
    case MeshShape::Box:
        return Box();
    case MeshShape::BevelledBox:
        return BevelledBox();
    case MeshShape::Cylinder:
        return Cylinder();
    case MeshShape::Sphere:
        return Sphere();
    case MeshShape::Quad:
        return Quad();
    case MeshShape::Line:
        return Line();
    }
    return Box();
}

// The coarse meshes halve the rounding: a bevel of one step per face (a quarter round in two
// facets) and twelve sides for spheres and cylinders. A facet of angle a on a round of radius r
// lies at most r (1 - cos(a / 2)) inside it: 0.076 r for the bevel, whose radius is 0.12 of the
// box, and 0.034 r for the twelve-sided rounds; at the sizes below that is under half a pixel.
MeshData MeshBuilder::BuildCoarse(MeshShape shape)
{
    switch (shape)
    {
    case MeshShape::BevelledBox:
        return BevelledBox(0.12f, 1);
    case MeshShape::Cylinder:
        return Cylinder(12);
    case MeshShape::Sphere:
        return Sphere(12, 8);
    default:
        return Build(shape);
    }
}

// The bevel's quarter round in two facets (the shape's own mesh) lies up to 0.076 r inside it,
// r being 0.12 of the box: half a pixel on a box of 55 pixels, 3 pixels on one of 320. Twelve
// facets lie 0.0021 r inside, under half a pixel up to a box of 1 900 pixels, which covers a
// panel the height of a phone's screen at pixel ratio 3. Only a few items are that large, so
// the extra vertices cost little.
MeshData MeshBuilder::BuildFine(MeshShape shape)
{
    if (shape == MeshShape::BevelledBox) return BevelledBox(0.12f, 12);
    return Build(shape);
}

float MeshBuilder::FineAbovePixels(MeshShape shape)
{
    return shape == MeshShape::BevelledBox ? 320.0f : 0.0f;
}

float MeshBuilder::CoarseBelowPixels(MeshShape shape)
{
    switch (shape)
    {
    case MeshShape::BevelledBox:
        return 48.0f; // 0.076 x 0.12 x 48 = 0.44 px
    case MeshShape::Cylinder:
    case MeshShape::Sphere:
        return 28.0f; // 0.034 x 14 = 0.48 px
    default:
        return 0.0f;
    }
}

MeshData MeshBuilder::Box()
{
    MeshData mesh;
    AddCubeFaces(mesh, 1);
    return mesh;
}

// A finely divided cube whose points are pulled onto a box with rounded edges: each point keeps
// its place inside the flat middle of a face and is moved onto a quarter circle of `radius`
// near the edges. The normals are the directions from the inner box to the surface.
MeshData MeshBuilder::BevelledBox(float radius, int steps)
{
    radius = std::clamp(radius, 0.01f, 0.49f);
    steps = std::max(steps, 1);
    // Points at -0.5, -0.5 + radius, 0.5 - radius and 0.5 along each edge, with `steps`
    // subdivisions inside each rounded band, so the band is smooth and the flat middle is one quad.
    std::vector<float> stops;
    for (int i = 0; i <= steps; ++i)
        stops.push_back(-0.5f + radius * static_cast<float>(i) / static_cast<float>(steps));
    for (int i = steps; i >= 0; --i)
        stops.push_back(0.5f - radius * static_cast<float>(i) / static_cast<float>(steps));

    MeshData mesh;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const struct
    {
        glm::vec3 n, u, v;
    } faces[] = {{x, -z, y}, {-x, z, y}, {y, x, -z}, {-y, x, z}, {z, x, y}, {-z, -x, y}};
    const glm::vec3 inner(0.5f - radius);
    const int row = static_cast<int>(stops.size());
    for (const auto& f : faces)
    {
        const std::uint16_t base = Index(mesh);
        for (float b : stops)
        {
            for (float a : stops)
            {
                const glm::vec3 p = f.n * 0.5f + f.u * a + f.v * b;
                const glm::vec3 core = glm::clamp(p, -inner, inner);
                glm::vec3 n = p - core;
                const float len = glm::length(n);
                n = len > 1e-6f ? n / len : f.n;
                mesh.vertices.push_back({core + n * radius, n});
            }
        }
        for (int j = 0; j + 1 < row; ++j)
        {
            for (int i = 0; i + 1 < row; ++i)
            {
                const auto p = static_cast<std::uint16_t>(base + j * row + i);
                const auto right = static_cast<std::uint16_t>(p + 1);
                const auto up = static_cast<std::uint16_t>(p + row);
                const auto diag = static_cast<std::uint16_t>(p + row + 1);
                mesh.indices.insert(mesh.indices.end(), {p, right, diag, p, diag, up});
            }
        }
    }
    Weld(mesh);
    return mesh;
}

MeshData MeshBuilder::Cylinder(int segments)
{
    segments = std::max(segments, 3);
    MeshData mesh;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    // Side: pairs of points at the bottom and top rim, normals pointing out from the axis.
    const std::uint16_t side = Index(mesh);
    for (int i = 0; i <= segments; ++i)
    {
        const float a = step * static_cast<float>(i);
        const glm::vec3 n{std::cos(a), 0.0f, -std::sin(a)};
        mesh.vertices.push_back({glm::vec3(n.x * 0.5f, -0.5f, n.z * 0.5f), n});
        mesh.vertices.push_back({glm::vec3(n.x * 0.5f, 0.5f, n.z * 0.5f), n});
    }
    for (int i = 0; i < segments; ++i)
    {
        const auto b0 = static_cast<std::uint16_t>(side + 2 * i);
        const auto t0 = static_cast<std::uint16_t>(b0 + 1);
        const auto b1 = static_cast<std::uint16_t>(b0 + 2);
        const auto t1 = static_cast<std::uint16_t>(b0 + 3);
        mesh.indices.insert(mesh.indices.end(), {b0, b1, t1, b0, t1, t0});
    }
    // Caps: a centre point and a fan around the rim.
    for (float sign : {1.0f, -1.0f})
    {
        const glm::vec3 n{0.0f, sign, 0.0f};
        const std::uint16_t centre = Index(mesh);
        mesh.vertices.push_back({glm::vec3(0.0f, 0.5f * sign, 0.0f), n});
        for (int i = 0; i <= segments; ++i)
        {
            const float a = step * static_cast<float>(i);
            mesh.vertices.push_back({glm::vec3(std::cos(a) * 0.5f, 0.5f * sign, -std::sin(a) * 0.5f), n});
        }
        for (int i = 0; i < segments; ++i)
        {
            const auto r0 = static_cast<std::uint16_t>(centre + 1 + i);
            const auto r1 = static_cast<std::uint16_t>(r0 + 1);
            if (sign > 0)
                mesh.indices.insert(mesh.indices.end(), {centre, r0, r1});
            else
                mesh.indices.insert(mesh.indices.end(), {centre, r1, r0});
        }
    }
    Weld(mesh);
    return mesh;
}

MeshData MeshBuilder::Sphere(int slices, int stacks)
{
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    MeshData mesh;
    const float pi = std::numbers::pi_v<float>;
    for (int j = 0; j <= stacks; ++j)
    {
        const float polar = pi * static_cast<float>(j) / static_cast<float>(stacks); // 0 at the top
        for (int i = 0; i <= slices; ++i)
        {
            const float azimuth = 2.0f * pi * static_cast<float>(i) / static_cast<float>(slices);
            const glm::vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                              -std::sin(polar) * std::sin(azimuth)};
            mesh.vertices.push_back({n * 0.5f, n});
        }
    }
    const int row = slices + 1;
    for (int j = 0; j < stacks; ++j)
    {
        for (int i = 0; i < slices; ++i)
        {
            const auto top0 = static_cast<std::uint16_t>(j * row + i);
            const auto top1 = static_cast<std::uint16_t>(top0 + 1);
            const auto bottom0 = static_cast<std::uint16_t>(top0 + row);
            const auto bottom1 = static_cast<std::uint16_t>(bottom0 + 1);
            if (j != 0) mesh.indices.insert(mesh.indices.end(), {top0, bottom0, top1});
            if (j != stacks - 1) mesh.indices.insert(mesh.indices.end(), {top1, bottom0, bottom1});
        }
    }
    Weld(mesh);
    return mesh;
}

MeshData MeshBuilder::Quad()
{
    MeshData mesh;
    const glm::vec3 n{0, 0, -1};
    // Facing -z: seen from the camera (which looks along +z) x runs right and y up.
    mesh.vertices = {
        {{-0.5f, -0.5f, 0}, n}, {{-0.5f, 0.5f, 0}, n}, {{0.5f, 0.5f, 0}, n}, {{0.5f, -0.5f, 0}, n}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

MeshData MeshBuilder::Line()
{
    return Box();
}

} // namespace platform::gl
