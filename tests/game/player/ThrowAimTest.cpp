// The drag the bot makes for a target is the throw rule run backwards: the throw it gives
// points at the target, and on preview levels its arc passes through it.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/PlayerThrow.h"

namespace tt {
namespace {

constexpr float fixedStep = 0.02f;
const Vec3 gravity{0.0f, -9.81f, 0.0f};

ThrowSetting Setting(LevelType type) {
    ThrowSetting setting;
    setting.start = {1.0f, 0.5f, 2.0f};
    setting.throwForce = 500.0f;
    setting.ballMass = 1.0f;
    setting.fixedStep = fixedStep;
    setting.gravity = gravity;
    setting.levelType = type;
    return setting;
}

TEST(ThrowAim, AnUpwardDragThrowsForwardAndUpAndPlainLevelsOnlyTakeItsDirection) {
    const Vec3 plain = PlayerThrowVector({30.0f, 100.0f, 0.0f}, LevelType::Type_1);
    EXPECT_NEAR(plain.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(plain.y / plain.z, 2.85f, 1e-5f);
    EXPECT_NEAR(plain.x / plain.z, 0.3f, 1e-5f);
    const Vec3 preview = PlayerThrowVector({30.0f, 100.0f, 0.0f}, LevelType::Type_3);
    EXPECT_EQ(preview, (Vec3{30.0f, 285.0f, 100.0f})) << "the drag's length is the throw's";
}

TEST(ThrowAim, TheDragForATargetThrowsAtIt) {
    const struct {
        const char* name;
        LevelType type;
        Vec3 target;
    } cases[] = {
        {"plain, ahead and to the right", LevelType::Type_1, {4.0f, 1.0f, 20.0f}},
        {"water, ahead and to the left", LevelType::Type_2, {-3.0f, 0.0f, 15.0f}},
        {"plain, behind", LevelType::Type_1, {2.0f, 0.5f, -10.0f}},
        {"preview, ahead and lower", LevelType::Type_3, {2.0f, -1.0f, 18.0f}},
        {"preview, ahead and higher", LevelType::Type_3, {-1.0f, 3.0f, 12.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ThrowSetting setting = Setting(c.type);
        const auto drag = DragForThrowAt(setting, c.target);
        ASSERT_TRUE(drag.has_value());
        const Vec3 throwVector = PlayerThrowVector(*drag, c.type);
        const Vec3 delta = c.target - setting.start;
        // Along the target's horizontal direction, never away from it.
        EXPECT_NEAR(throwVector.x * delta.z - throwVector.z * delta.x, 0.0f, 1e-3f * std::abs(throwVector.z));
        EXPECT_GT(throwVector.z * delta.z, 0.0f);
        if (c.type != LevelType::Type_3) {
            continue;
        }
        // The force acts for one step; then the ball flies freely and reaches the target's height there.
        const Vec3 velocity = throwVector * (setting.throwForce * fixedStep / setting.ballMass);
        const float horizontal = std::sqrt(delta.x * delta.x + delta.z * delta.z);
        const float t = horizontal / std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
        EXPECT_NEAR(velocity.y * t + 0.5f * gravity.y * t * t, delta.y, 1e-2f);
    }
}

TEST(ThrowAim, NoDragReachesATargetStraightAboveOrBeyondTheArc) {
    ThrowSetting preview = Setting(LevelType::Type_3);
    EXPECT_FALSE(DragForThrowAt(preview, preview.start + Vec3{0.0f, 5.0f, 0.0f}));
    EXPECT_FALSE(DragForThrowAt(Setting(LevelType::Type_1), preview.start + Vec3{0.0f, 5.0f, 0.0f}));
    // Steeper than the throw's fixed rise: no speed gets there.
    EXPECT_FALSE(DragForThrowAt(preview, preview.start + Vec3{0.0f, 30.0f, 10.0f}));
    preview.throwForce = 0.0f;
    EXPECT_FALSE(DragForThrowAt(preview, preview.start + Vec3{0.0f, 0.0f, 10.0f}));
}

}  // namespace
}  // namespace tt
