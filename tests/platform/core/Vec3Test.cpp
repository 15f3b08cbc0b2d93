#include <gtest/gtest.h>

#include "platform/core/Vec3.h"

namespace tt {
namespace {

TEST(Vec3, EqualityUsesSquaredDistanceBelowOneEMinusTen) {
    struct Case {
        Vec3 a, b;
        bool isEqual;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},
        {{0, 0, 0}, {0, 0, 9e-6f}, true},           // squared distance 8.1e-11
        {{0, 0, 0}, {0, 0, 1.1e-5f}, false},        // squared distance 1.21e-10
        {{0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}, false},  // 1.08e-10 across three axes
        {{100, 100, 100}, {100, 100, 100.0001f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.isEqual) << c.a << " vs " << c.b;
        EXPECT_EQ(c.a != c.b, !c.isEqual);
    }
}

TEST(Vec3, NormalisingATinyVectorGivesZero) {
    EXPECT_TRUE(Vec3(1e-5f, 0, 0).Normalized().IsIdentical(Vec3::Zero()));
    EXPECT_TRUE(Vec3(0, 0, 0).Normalized().IsIdentical(Vec3::Zero()));
    const Vec3 small = Vec3(2e-5f, 0, 0).Normalized();
    EXPECT_FLOAT_EQ(small.x, 1.0f);
    const Vec3 v = Vec3(0, 285, 100).Normalized();
    EXPECT_NEAR(v.y * 500, 471.8f, 0.1f);
    EXPECT_NEAR(v.z * 500, 165.5f, 0.1f);
}

TEST(Vec3, MoveTowardsLandsExactlyWithoutOvershoot) {
    const Vec3 target{3, 0, 4};
    // Within reach: exactly the target, bit for bit.
    EXPECT_TRUE(MoveTowards({0, 0, 0}, target, 5.0f).IsIdentical(target));
    EXPECT_TRUE(MoveTowards({0, 0, 0}, target, 50.0f).IsIdentical(target));
    // Out of reach: exactly the step length along the way.
    const Vec3 partial = MoveTowards({0, 0, 0}, target, 1.0f);
    EXPECT_NEAR(partial.x, 0.6f, 1e-6f);
    EXPECT_NEAR(partial.z, 0.8f, 1e-6f);
    // Constant speed: 20 units at 5 units/s in 1/60 s frames arrive after 240 frames.
    Vec3 position{0, 1, 0};
    const Vec3 goal{0, 1, 20};
    int frames = 0;
    while (!(position == goal)) {
        position = MoveTowards(position, goal, 5.0f / 60.0f);
        ++frames;
        ASSERT_LE(position.z, 20.0f);
    }
    EXPECT_NEAR(frames, 240, 1);
    EXPECT_TRUE(position.IsIdentical(goal));
}

}  // namespace
}  // namespace tt
