// Where foam rings the water: what stands through a surface gets a ring at its footprint, and
// nothing else does.
#include <gtest/gtest.h>

#include "platform/render/WaterFoam.h"

namespace tt::test {
namespace {

RenderFrame OneWater() {
    RenderFrame frame;
    frame.camera.position = {0, 10, -10};
    RenderWater water;
    water.position = {0, 2, 0};
    // The surface lies at y = 2 and reaches from -20 to 20 in x and z.
    water.size = {40, 0, 40};
    frame.waters.push_back(water);
    return frame;
}

RenderMesh Box(Vec3 position, Vec3 scale, float alpha = 1.0f) {
    return {MeshKind::Box, position, Quat{}, scale, {1, 1, 1, alpha}, true};
}

TEST(WaterFoam, OnlyWhatStandsThroughTheSurfaceIsRinged) {
    struct Case {
        const char* what;
        RenderMesh mesh;
        bool isRinged;
    };
    // Scale is the full size, so the column spans y 0 to 3 and crosses the surface at 2. The box
    // above starts at 3.5, the sunk one ends at 0.5, and the one outside starts at x = 24.5. The
    // last two do cross the surface, 1.5 to 2.5, and are left out for their alpha and their width.
    const Case cases[] = {
        {"a column through the surface", Box({3, 1.5f, 4}, {1.2f, 3, 1.2f}), true},
        {"above it", Box({3, 4, 4}, {1, 1, 1}), false},
        {"sunk below it", Box({3, 0, 4}, {1, 1, 1}), false},
        {"outside the water's extent", Box({25, 2, 4}, {1, 1, 1}), false},
        {"see-through", Box({3, 2, 4}, {1, 1, 1}, 0.5f), false},
        {"a floor wider than anything standing", Box({0, 2, 0}, {10, 1, 10}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderFrame frame = OneWater();
        frame.meshes.push_back(c.mesh);
        std::vector<FoamRing> rings;
        PlaceWaterFoam(frame, 8, rings);
        ASSERT_EQ(rings.size(), c.isRinged ? 1u : 0u);
        if (c.isRinged) {
            EXPECT_FLOAT_EQ(rings[0].centre.y, 2.0f) << "on the still surface";
            EXPECT_FLOAT_EQ(rings[0].centre.x, 3.0f);
            EXPECT_FLOAT_EQ(rings[0].centre.z, 4.0f);
            // The radius is larger than the footprint: its inner fraction gives half of the
            // column's 1.2 width.
            EXPECT_FLOAT_EQ(rings[0].radius * foamInnerFraction, 0.6f) << "the band starts at the footprint";
        }
    }
}

TEST(WaterFoam, BeyondTheLimitTheNearestAreKept) {
    RenderFrame frame = OneWater();
    // From the camera at z = -10 these lie 25, 5, 15 and 10 away along z. They are added out of
    // order, so keeping the first two would fail; the rings come nearest first.
    for (const float z : {15.0f, -5.0f, 5.0f, 0.0f}) {
        frame.meshes.push_back(Box({0, 2, z}, {1, 2, 1}));
    }
    std::vector<FoamRing> rings;
    PlaceWaterFoam(frame, 2, rings);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_FLOAT_EQ(rings[0].centre.z, -5.0f);
    EXPECT_FLOAT_EQ(rings[1].centre.z, 0.0f);
}

}  // namespace
}  // namespace tt::test
