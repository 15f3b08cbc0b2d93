// Interface motion: a released button springs back past its rest and settles, whatever the
// frame time; a pop-up grows in with an overshoot.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popup.h"

namespace tt::test {
namespace {

TEST(Motion, AReleasedButtonSpringsBackPastRestAndSettlesAtAnyFrameRate) {
    for (const float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(dt);
        float depth = 1.0f, speed = 0.0f, lowest = 1.0f, time = 0.0f, firstBelowZero = -1.0f;
        // A crossing is stamped with the time at which its step began, so a spring that dips below
        // zero in the very first step records 0 and fails the greater-than-zero check. At 30
        // frames a second the accepted stamps are about 0.033, 0.067, 0.1 and 0.133: the second to
        // the fifth step.
        for (; time < 1.0f; time += dt) {
            Button::SpringBack(depth, speed, dt);
            lowest = std::min(lowest, depth);
            if (firstBelowZero < 0.0f && depth < 0.0f) {
                firstBelowZero = time;
            }
        }
        EXPECT_GT(firstBelowZero, 0.0f) << "overshoots";
        EXPECT_LT(firstBelowZero, 0.15f) << "snappy";
        EXPECT_GT(lowest, -0.4f) << "a little, not a wobble";
        // Exact equality, not a tolerance: the spring has to land on zero, since a decay that only
        // gets ever closer would leave a small remainder.
        EXPECT_EQ(depth, 0.0f) << "at rest within a second";
        EXPECT_EQ(speed, 0.0f);
    }
}

struct PopupMotionTest : UiFixture {};

TEST_F(PopupMotionTest, APopUpGrowsInWithAnOvershootThenKeepsItsSize) {
    SceneObject& panel = Widget("Panel", {540, 960}, {800, 800});
    Popup& popup = panel.AddComponent<Popup>();
    EXPECT_FLOAT_EQ(popup.AppearScale(scene.Time() + 5.0), 1.0f) << "never opened: at its size";
    popup.Open();
    const double opened = scene.Time();
    EXPECT_NEAR(popup.AppearScale(opened), 0.6f, 1e-4f) << "starts small";
    float peak = 0.0f;
    // The scale is asked for by time alone, so the curve is sampled every 10 ms without running
    // any frames.
    for (double t = 0.0; t < 0.25; t += 0.01) {
        peak = std::max(peak, popup.AppearScale(opened + t));
    }
    EXPECT_GT(peak, 1.02f) << "overshoots";
    EXPECT_LT(peak, 1.1f);
    EXPECT_FLOAT_EQ(popup.AppearScale(opened + 0.3), 1.0f) << "then its own size";
}

}  // namespace
}  // namespace tt::test
