/*
 * Builds several mesh kinds and a flat grid, and checks their extent, unit normals and outward
 * winding. One parameterised test runs over the table of cases near the end, which gives each
 * shape's half extent and, for two of them, a finer roundness. The winding check is shared with
 * the grid test.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshBuilder.h"

namespace tt::test {
namespace {

struct MeshCase {
    const char* name;
    MeshKind kind;
    Vec3 halfExtent;
    bool isClosed;
    int roundSegments = defaultRoundSegments;
};
void PrintTo(const MeshCase& mesh, std::ostream* out) { *out << mesh.name; }

class MeshBuilderTest : public ::testing::TestWithParam<MeshCase> {};

// Compares the cross product of two triangle edges, whose direction depends on the corner order,
// with the sum of the corners' normals: a positive dot product means both point to the same side.
// A failed ASSERT returns only from this helper, so the calling test goes on after it.
void ExpectOutwardWinding(const MeshData& mesh) {
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    int checked = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            // Has to come before the vertex reads below, which would run past the vector on a bad
            // index.
            ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
        }
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 face = Cross(b.position - a.position, c.position - a.position);
        if (face.Magnitude() < 1e-6f) {
            continue;  // the poles' slivers
        }
        ++checked;
        EXPECT_GT(Dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3 << " winds inwards";
    }
    // Without this, a mesh with no triangles or with slivers alone would pass.
    EXPECT_GT(checked, 0);
}

TEST_P(MeshBuilderTest, MeshHasItsSizeUnitNormalsAndOutwardWinding) {
    const MeshCase& c = GetParam();
    const MeshData mesh = BuildMesh(c.kind, c.roundSegments);
    ASSERT_FALSE(mesh.vertices.empty());
    Vec3 low = mesh.vertices[0].position, high = low;
    for (const MeshVertex& v : mesh.vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
        EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f);
        if (c.isClosed) {
            EXPECT_GE(Dot(v.normal, v.position), 0.0f) << "normal points inwards at " << v.position;
        }
    }
    // The shapes are centred on the origin, so the low corner is the negated half extent: a
    // capsule runs from -1 to 1 in y.
    for (const auto& [got, want] : {std::pair{high.x, c.halfExtent.x},
                                    {high.y, c.halfExtent.y},
                                    {high.z, c.halfExtent.z},
                                    {-low.x, c.halfExtent.x},
                                    {-low.y, c.halfExtent.y},
                                    {-low.z, c.halfExtent.z}}) {
        EXPECT_NEAR(got, want, 1e-4f);
    }
    ExpectOutwardWinding(mesh);
}

// The plane is 10 by 10 units without height, so both of its y extents must be 0.
INSTANTIATE_TEST_SUITE_P(Kinds, MeshBuilderTest,
                         ::testing::Values(MeshCase{"Box", MeshKind::Box, {0.5f, 0.5f, 0.5f}, true},
                                           MeshCase{"Sphere", MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, true},
                                           MeshCase{"Capsule", MeshKind::Capsule, {0.5f, 1.0f, 0.5f}, true},
                                           MeshCase{"FineSphere", MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, true, 24},
                                           MeshCase{"FineCapsule", MeshKind::Capsule, {0.5f, 1.0f, 0.5f}, true, 24},
                                           MeshCase{"Cylinder", MeshKind::Cylinder, {0.5f, 1.0f, 0.5f}, true},
                                           MeshCase{"Plane", MeshKind::Plane, {5.0f, 0.0f, 5.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshGridTest, GridCoversTheUnitSquareFacingUp) {
    const MeshData grid = BuildGrid(4);
    // 4 cells a side share 5 x 5 = 25 vertices, and each cell takes two triangles, or 6 indices.
    EXPECT_EQ(grid.vertices.size(), 25u);
    EXPECT_EQ(grid.indices.size(), 4u * 4u * 6u);
    EXPECT_TRUE(grid.vertices.front().position == Vec3(-0.5f, 0, -0.5f));
    EXPECT_TRUE(grid.vertices.back().position == Vec3(0.5f, 0, 0.5f));
    ExpectOutwardWinding(grid);
}

}  // namespace
}  // namespace tt::test
