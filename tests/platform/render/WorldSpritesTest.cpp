// World pictures on the screen: at the projection of their place, as tall as their size at
// that distance, nearer ones drawn over farther ones, none behind the camera.
#include "platform/render/WorldSprites.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tt::test {
namespace {

TEST(WorldSpritesTest, SpritesStandWhereTheCameraSeesThemAndShrinkWithDistance) {
    RenderFrame frame;
    frame.camera.position = {0.0f, 0.0f, 0.0f};
    frame.camera.rotation = Quat::Identity();  // looking along +z
    frame.camera.fieldOfViewY = 90.0f;
    frame.sprites = {
        {"near.png", {0.0f, 0.0f, 5.0f}, 2.0f, ColorRgba::White()},
        {"far.png", {5.0f, 0.0f, 10.0f}, 2.0f, {1, 1, 1, 0.5f}},
        {"behind.png", {0.0f, 0.0f, -5.0f}, 2.0f, ColorRgba::White()},
        {"faded.png", {0.0f, 0.0f, 6.0f}, 2.0f, {1, 1, 1, 0.0f}},
    };
    std::vector<RenderUiItem> items;
    ProjectWorldSprites(frame, 400, 400, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].sprite, "far.png") << "farthest first, so nearer ones cover it";
    EXPECT_EQ(items[1].sprite, "near.png");
    // With a 90 degree view 400 pixels high, at distance 5 the view is 10 units high: 2 units are 80 pixels.
    EXPECT_NEAR(items[1].rect.Center().x, 200.0f, 1e-2f);
    EXPECT_NEAR(items[1].rect.Center().y, 200.0f, 1e-2f);
    EXPECT_NEAR(items[1].rect.Height(), 80.0f, 1e-2f);
    EXPECT_NEAR(items[0].rect.Height(), 40.0f, 1e-2f);
    EXPECT_TRUE(items[1].isPreservingAspect);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_NEAR(std::fabs(items[0].rect.Center().x - 200.0f), 100.0f, 1e-2f) << "5 units aside at 10 is a quarter view";
}

}  // namespace
}  // namespace tt::test
