/*
 * Pins down the rotation conventions: angles are in degrees, an unturned object faces +z with +y
 * up, a yaw of 90 turns it to +x and a pitch of -90 to +y. Directions are compared within a
 * tolerance by ExpectNear, and whole rotations by IsSameRotation.
 */
#include <gtest/gtest.h>

#include "platform/core/Quat.h"

namespace tt {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

TEST(Quat, EulerAnglesRotateAboutTheFixedAxes) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},  {{0, 180, 0}, {0, 0, -1}},  // turned around: faces -z
        {{0, 90, 0}, {1, 0, 0}}, {{-90, 0, 0}, {0, 1, 0}},   // pitched up
        {{0, 0, 90}, {0, 0, 1}},                             // roll keeps forward
    };
    for (const Case& c : cases) {
        ExpectNear(Quat::Euler(c.euler).Forward(), c.forward);
    }
    // Roll does not move the forward vector, so only the up vector can show which way it turns.
    ExpectNear(Quat::Euler(0, 0, 90).Up(), {-1, 0, 0});
}

TEST(Quat, EulerAnglesRoundTrip) {
    const Vec3 angles[] = {{0, 180, 0}, {10, 20, 30}, {350, 45, 5}, {80, 270, 120}, {0, 0, 0}};
    for (Vec3 a : angles) {
        const Quat q = Quat::Euler(a);
        // Compares the rotations and not the angles, since different Euler angles can describe the
        // same rotation.
        const Quat back = Quat::Euler(q.EulerAngles());
        EXPECT_TRUE(q.IsSameRotation(back)) << a << " -> " << q.EulerAngles();
    }
    ExpectNear(Quat::Euler(0, 180, 0).EulerAngles(), {0, 180, 0}, 1e-3f);
}

TEST(Quat, LookRotationLooksAlongTheDirection) {
    // The last two directions are parallel to world up, where up gives no help in choosing a
    // sideways axis; forward must still come out right.
    const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, -3, 4}, {-2, 1, -2}, {0, 1, 0}, {0, -1, 0}};
    for (Vec3 d : directions) {
        const Quat q = Quat::LookRotation(d);
        ExpectNear(q.Forward(), d.Normalized());
    }
    // The up vector stays as near to world up as it can.
    EXPECT_GT(Quat::LookRotation({1, 0, 1}).Up().y, 0.999f);
    // A zero vector has no direction, and the result is then the identity.
    EXPECT_TRUE(Quat::LookRotation({0, 0, 0}).IsSameRotation(Quat::Identity()));
}

}  // namespace
}  // namespace tt
