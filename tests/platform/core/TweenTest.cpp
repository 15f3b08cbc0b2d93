/*
 * Starts tweens on a box's local position through the scene and runs the engine's frames by hand
 * with chosen times, checking the eased path, the exact landing, the frame count and the removal
 * of a destroyed box's tween.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace tt::test {
namespace {

TEST_F(CoreFixture, TweenEasesOutAndLandsExactlyOnTheTarget) {
    SceneObject& box = scene().CreateObject("box");
    box.localPosition = {0, 3.5f, 10};
    const Vec3 target{0, 2.5f, 10};
    scene().TweenLocalPosition(box, target, 0.3f);

    engine.RunFrame(0.15f);  // halfway in time, three quarters of the way with ease-out
    // 1 - (1 - 0.5)^2 = 0.75 of the one-unit drop, so y is 2.75 here.
    EXPECT_NEAR(box.localPosition.y, 3.5f - 0.75f, 1e-5f);
    EXPECT_TRUE(scene().Tweens().IsTweening(box));

    // Nine frames of 1/60 s are the other 0.15 s; IsIdentical then allows no rounding left over
    // from the easing.
    for (int i = 0; i < 9; ++i) {
        engine.RunFrame(1.0f / 60.0f);
    }
    EXPECT_TRUE(box.localPosition.IsIdentical(target)) << box.localPosition;
    EXPECT_FALSE(scene().Tweens().IsTweening(box));
    EXPECT_EQ(scene().Tweens().Count(), 0u);
}

TEST_F(CoreFixture, TweenArrivesAfterItsDurationAtSixtyFrames) {
    SceneObject& box = scene().CreateObject("box");
    box.localPosition = {0, 1, 0};
    scene().TweenLocalPosition(box, {0, 0, 0}, 0.3f);
    int frames = 0;
    while (!(box.localPosition == Vec3(0, 0, 0))) {
        engine.RunFrame(1.0f / 60.0f);
        ++frames;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 18);  // 0.3 s of 1/60 s frames
}

TEST_F(CoreFixture, TweenEndsWithItsObject) {
    SceneObject& box = scene().CreateObject("box");
    scene().TweenLocalPosition(box, {0, 5, 0}, 1.0f);
    box.Destroy();
    engine.RunFrame(0.1f);
    engine.RunFrame(0.1f);
    EXPECT_EQ(scene().Tweens().Count(), 0u);
}

}  // namespace
}  // namespace tt::test
