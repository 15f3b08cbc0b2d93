/*
 * Checks where blob shadows land, how they fade with height and which meshes get none. Each test
 * fills a RenderFrame by hand and reads the shadows back by index, which relies on them coming out
 * in the order of their casters in the frame.
 */
#include <gtest/gtest.h>

#include "platform/render/BlobShadows.h"

namespace tt::test {
namespace {

RenderMesh Mesh(MeshKind kind, Vec3 position, Vec3 scale = Vec3::One(), bool castsShadow = false) {
    RenderMesh mesh;
    mesh.kind = kind;
    mesh.position = position;
    mesh.scale = scale;
    mesh.castsShadow = castsShadow;
    return mesh;
}

std::vector<BlobShadow> Shadows(const RenderFrame& frame) {
    std::vector<BlobShadow> shadows;
    PlaceBlobShadows(frame, shadows);
    return shadows;
}

// The column spans 1 either way in x and z, so the caster at 0.5 is over it and the one at 3 is
// not. The caster at 20 has no mesh beneath it and falls back to shadowGroundY.
TEST(BlobShadowsTest, ShadowFallsOnTheHighestSurfaceBelowElseOnTheGroundHeight) {
    RenderFrame frame;
    frame.shadowGroundY = -1.0f;
    frame.meshes.push_back(Mesh(MeshKind::Box, {0, 1, 0}, {2, 2, 2}));                   // column, top at 2
    frame.meshes.push_back(Mesh(MeshKind::Plane, {0, 0, 0}));                            // ground, under both
    frame.meshes.push_back(Mesh(MeshKind::Sphere, {0.5f, 5, 0.5f}, Vec3::One(), true));  // above the column
    frame.meshes.push_back(Mesh(MeshKind::Sphere, {3, 2, 0}, Vec3::One(), true));        // beside it
    frame.meshes.push_back(Mesh(MeshKind::Sphere, {20, 2, 0}, Vec3::One(), true));       // off the ground plane
    const std::vector<BlobShadow> shadows = Shadows(frame);
    ASSERT_EQ(shadows.size(), 3u);
    EXPECT_NEAR(shadows[0].centre.y, 2.0f, 0.05f);
    EXPECT_NEAR(shadows[0].centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(shadows[0].centre.z, 0.5f, 1e-5f);
    EXPECT_NEAR(shadows[1].centre.y, 0.0f, 0.05f);
    EXPECT_NEAR(shadows[2].centre.y, -1.0f, 0.05f);
}

// The second box has its underside at 1, exactly the top of the first, so a surface that only
// touches the caster must still count, while the caster's own top at 2 must not.
TEST(BlobShadowsTest, RestingCasterShadowsItsSupportAndHigherOnesAreFainter) {
    RenderFrame frame;
    frame.meshes.push_back(Mesh(MeshKind::Box, {0, 0.5f, 0}, Vec3::One(), true));  // resting on the ground
    frame.meshes.push_back(Mesh(MeshKind::Box, {0, 1.5f, 0}, Vec3::One(), true));  // stacked on the first
    frame.meshes.push_back(Mesh(MeshKind::Box, {5, 6.0f, 0}, Vec3::One(), true));  // high in the air
    const std::vector<BlobShadow> shadows = Shadows(frame);
    ASSERT_EQ(shadows.size(), 3u);
    EXPECT_NEAR(shadows[0].centre.y, 0.0f, 0.05f);
    EXPECT_NEAR(shadows[1].centre.y, 1.0f, 0.05f) << "on top of the box below";
    EXPECT_LT(shadows[2].opacity, shadows[0].opacity);
    EXPECT_LT(shadows[2].radius, shadows[0].radius);
    EXPECT_GT(shadows[2].opacity, 0.0f);
}

TEST(BlobShadowsTest, NoShadowBelowTheGroundOrWithoutTheFlag) {
    RenderFrame frame;
    frame.meshes.push_back(Mesh(MeshKind::Sphere, {0, -3, 0}, Vec3::One(), true));
    frame.meshes.push_back(Mesh(MeshKind::Sphere, {0, 3, 0}, Vec3::One(), false));
    EXPECT_TRUE(Shadows(frame).empty());
}

// Turned by 45 degrees, half sides of 1 reach cos 45 + sin 45 = 1.4142 along x and z; the half
// height stays 0.5.
TEST(BlobShadowsTest, BoundsFollowRotationAndScale) {
    RenderMesh box = Mesh(MeshKind::Box, {1, 2, 3}, {2, 1, 2});
    box.rotation = Quat::Euler(0, 45, 0);
    const Bounds b = MeshBounds(box);
    EXPECT_NEAR(b.max.x - 1.0f, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.max.y - 2.0f, 0.5f, 1e-4f);
    EXPECT_NEAR(3.0f - b.min.z, std::sqrt(2.0f), 1e-4f);
}

}  // namespace
}  // namespace tt::test
