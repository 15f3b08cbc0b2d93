// The opponent's scripted throws: a cycle instance started every frame of play, two waits, aim
// and release, the throw in the next frame with the direction from its points (factor 2.5,
// always normalised) or from "DebugTarget", the replacement ball a second later.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/GameFixture.h"
#include "game/balls/Ball.h"
#include "game/opponents/AIController.h"
#include "game/player/PlayerController.h"
#include "platform/core/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/Camera.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

// The same wait is used twice in a cycle, before the aim and again between aim and release, so the
// first throw comes two waits into play.
LevelLayout OneOpponent(float wait) {
    LevelLayout layout;
    OpponentLayout opp;
    opp.attackWaitingTimeOffset = wait;
    layout.opponents.push_back(opp);
    return layout;
}

class ThrowCycleTest : public GameFixture, public ::testing::WithParamInterface<float> {};

// Each frame's flags are compared with those of the frame before, and the frame numbers of the
// changes are checked at the end. With a wait of 0.6 s (n = 30) the aim falls on frame 31, the
// release on 61, the throw on 62, the idle on 86 and the new ball on 112.
TEST_P(ThrowCycleTest, TheCycleRunsOnItsTimetable) {
    const float wait = GetParam();
    // Rounded, not truncated: a float quotient just under 30 would otherwise give 29 and shift
    // every expected frame.
    const int n = static_cast<int>(std::lround(wait / frameTime));  // frames of one wait
    Play(OneOpponent(wait));
    AIController& ai = opponent(0);
    // Counted after play has begun, so routines that have nothing to do with the throw cycle drop
    // out of the later comparisons.
    const std::size_t base = scene().Routines().Count();
    const ObjectRef firstBall(ai.currentBall->Object());

    int aimFrame = 0;
    int releaseFrame = 0;
    int idleFrame = 0;
    int newBallFrame = 0;
    int nextAimFrame = 0;
    std::vector<int> throwFrames;
    bool wasThrowable = ai.canBallThrown;
    bool wasEntered = false;
    // Long enough for a third throw: it is due near frame 6n + 52, which is 232 of 240 frames for
    // n = 30.
    for (int frame = 1; frame <= 6 * n + 60; ++frame) {
        Frame();
        if (ai.isInputEntered && !wasEntered) {
            if (aimFrame == 0) {
                aimFrame = frame;
            } else if (nextAimFrame == 0) {
                nextAimFrame = frame;
            }
        }
        if (!ai.isInputEntered && wasEntered && idleFrame == 0) {
            idleFrame = frame;
        }
        if (ai.isBallThrown && releaseFrame == 0) {
            releaseFrame = frame;
            EXPECT_TRUE(opponentAnimator(0).GetBool("isThrown"));
        }
        // A throw shows only as canBallThrown going from true to false; the change back marks the
        // replacement ball.
        if (wasThrowable && !ai.canBallThrown) {
            throwFrames.push_back(frame);
        }
        if (!wasThrowable && ai.canBallThrown && newBallFrame == 0) {
            newBallFrame = frame;
            EXPECT_NE(ai.currentBall->Object().GetComponent<Ball>(), firstBall->GetComponent<Ball>());
        }
        // One new instance a frame while none has aimed yet; afterwards they end at once.
        if (frame <= n + 1) {
            // For n = 30 the count climbs to base + 31 at frame 31 and must hold there through
            // frame 60. The check stops before frame 2n + 1, when the first release changes the
            // cycle's state.
            EXPECT_EQ(scene().Routines().Count(), base + static_cast<std::size_t>(frame)) << "frame " << frame;
        } else if (frame <= 2 * n) {
            EXPECT_EQ(scene().Routines().Count(), base + static_cast<std::size_t>(n + 1)) << "frame " << frame;
        }
        if (frame == n + 1) {
            EXPECT_TRUE(ai.isNewBallReady);
            EXPECT_TRUE(opponentAnimator(0).GetBool("isReady"));
            EXPECT_FALSE(opponentAnimator(0).GetBool("isThrowingFinished"));
            EXPECT_FALSE(ai.currentBall->UsesGravity());
            EXPECT_TRUE(ai.currentBall->Object().Position() == opponentCharacter(0).FindChild("Hand")->Position());
        }
        // Updated last, after all checks of the frame; any earlier and the comparisons above would
        // see no change.
        wasThrowable = ai.canBallThrown;
        wasEntered = ai.isInputEntered;
    }
    EXPECT_EQ(aimFrame, 1 + n) << "the first aim one wait after play began";
    EXPECT_EQ(releaseFrame, 1 + 2 * n) << "the first release two waits after play began";
    // An assertion that stops the test, because the lines below index the first two throws.
    ASSERT_GE(throwFrames.size(), 2u);
    EXPECT_EQ(throwFrames[0], 2 + 2 * n) << "the ball leaves in the frame after the release";
    EXPECT_EQ(idleFrame, 1 + 2 * n + 25) << "the cycle ends 0.5 s after the release";
    EXPECT_EQ(newBallFrame, throwFrames[0] + 50) << "the replacement ball a second after the throw";
    EXPECT_LE(std::abs(nextAimFrame - (idleFrame + 1 + n)), 1) << "the next cycle begins after the idle";
    const int apart = throwFrames[1] - throwFrames[0];
    EXPECT_LE(std::abs(apart - (2 * n + 25)), 1) << "throws about 2W + 0.5 s apart, were " << apart << " frames";
    for (std::size_t i = 2; i < throwFrames.size(); ++i) {
        EXPECT_LE(std::abs(throwFrames[i] - throwFrames[i - 1] - apart), 1) << "throw " << i;
    }
}

// Test names may not contain a decimal point, so the wait is written in milliseconds, as in
// Wait600ms.
INSTANTIATE_TEST_SUITE_P(Waits, ThrowCycleTest, ::testing::Values(0.6f, 1.0f, 1.5f),
                         [](const auto& info) { return "Wait" + std::to_string(std::lround(info.param * 1000)) + "ms"; });

struct AimCase {
    const char* name;
    LevelType type;
    float laneX;
    bool isSuper;
    Vec3 first;
    Vec3 last;
    Vec3 direction;  // expected, before normalising
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const AimCase& c, std::ostream* out) { *out << c.name; }

class AimTest : public GameFixture, public ::testing::WithParamInterface<AimCase> {};

// Compares the ball's velocity right after the throw with the unit direction times 10. For the
// direction (3, 4, 12), of length 13, that is about (2.31, 3.08, 9.23).
TEST_P(AimTest, TheThrowAddsTheNormalisedDirectionTimesTheThrowForceOnce) {
    const AimCase& c = GetParam();
    LevelLayout layout = OneOpponent(1.0f);
    layout.type = c.type;
    layout.opponents[0].laneX = c.laneX;
    layout.opponents[0].isSuper = c.isSuper;
    layout.opponents[0].firstPoints = {c.first};
    layout.opponents[0].lastPoints = {c.last};
    // The force acts for one step of 0.02 s, and 500 * 0.02 / 1 gives the 10 used below.
    layout.opponents[0].boxes[0].throwForce = 500.0f;  // 10 units/s for a ball of mass 1
    // Set in every case, so the cases that aim by points also show that the target is ignored
    // unless isSuper is set.
    layout.debugTarget = Vec3{3.0f, 4.0f, 12.0f};
    Play(layout);
    // One wait is 50 frames here, so the release falls on frame 1 + 2 * 50 and the throw on the
    // next.
    Frames(101);  // up to the release
    Rigidbody& ball = *opponent(0).currentBall;
    ASSERT_TRUE(opponent(0).isBallThrown);
    Frame();  // the throw and its step
    ASSERT_FALSE(opponent(0).canBallThrown);
    const Vec3 expected = c.direction.Normalized() * 10.0f;
    const Vec3 v = ball.Velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-3f);
    EXPECT_NEAR(v.z, expected.z, 1e-3f);
    EXPECT_NEAR(v.y, expected.y, 0.2f) << "up to one step of gravity";
    // A force still acting in a second step would roughly double x and z, which gravity leaves
    // alone.
    Frame();
    EXPECT_NEAR(ball.Velocity().x, expected.x, 1e-3f) << "the force is added once";
    EXPECT_NEAR(ball.Velocity().z, expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Aims, AimTest,
    ::testing::Values(
        // (dx, 2.5 dy, dy) from the points; their z does not matter.
        AimCase{"Points", LevelType::Type_1, 6.0f, false, {100, 200, 7}, {130, 240, -3}, {30, 100, 40}},
        // Preview levels normalise the opponent's throw too.
        AimCase{"PointsInAPreviewLevel", LevelType::Type_3, 6.0f, false, {100, 200, 7}, {130, 240, -3}, {30, 100, 40}},
        AimCase{"PointsInAWaterLevel", LevelType::Type_2, 6.0f, false, {300, 100, 0}, {250, 180, 0}, {-50, 200, 80}},
        // The target's world position, taken from the origin, wherever the opponent stands.
        AimCase{"SuperAim", LevelType::Type_1, 6.0f, true, {100, 200, 0}, {130, 240, 0}, {3, 4, 12}},
        AimCase{"SuperAimFromAnotherLane", LevelType::Type_1, -9.0f, true, {100, 200, 0}, {130, 240, 0}, {3, 4, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

using OpponentThrowTest = GameFixture;

// Points that agree in x and y give a zero direction. Normalising it must yield zero and not NaN,
// which would fail the velocity checks.
TEST_F(OpponentThrowTest, EqualPointsThrowNothingTheBallDropsAndTheCycleGoesOn) {
    LevelLayout layout = OneOpponent(1.0f);
    layout.opponents[0].firstPoints = {{400.0f, 250.0f, 0.0f}};
    // Only z differs from the first point, and z plays no part in the direction.
    layout.opponents[0].lastPoints = {{400.0f, 250.0f, 50.0f}};
    layout.opponents[0].firstBallOwner = 2;  // the index the opponent stamps on its balls
    Play(layout);
    AIController& ai = opponent(0);
    const ObjectRef first(ai.currentBall->Object());
    const Vec3 hand = opponentCharacter(0).FindChild("Hand")->Position();
    // Two waits of 50 frames, then the release frame and the throw frame.
    Frames(102);
    ASSERT_FALSE(ai.canBallThrown) << "the throw happened";
    EXPECT_NEAR(ai.currentBall->Velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(ai.currentBall->Velocity().z, 0.0f, 1e-5f);
    // Half of the second before the replacement ball arrives, so the next wait needs only about 25
    // of its 100 frames.
    RunSeconds(0.5f);
    EXPECT_LT(first->Position().y, hand.y - 0.5f) << "it falls from the hand";
    EXPECT_NEAR(first->Position().x, hand.x, 1e-3f);
    EXPECT_NEAR(first->Position().z, hand.z, 1e-3f);

    // The cycle carries on: a replacement ball with the opponent's index, thrown in its turn.
    EXPECT_EQ(ai.opponentIndex, 2);
    ASSERT_TRUE(RunUntil([&] { return ai.canBallThrown; }, 100));
    EXPECT_NE(&ai.currentBall->Object(), first.Get());
    EXPECT_EQ(ai.currentBall->Object().GetComponent<Ball>()->ownerIndex, 2);
    ASSERT_TRUE(RunUntil([&] { return !ai.canBallThrown; }, 200)) << "a second throw";
}

// The level is loaded but play is never started, so the throw flags must keep their initial values
// while the canvas goes on turning.
TEST_F(OpponentThrowTest, NoCycleRunsBeforePlayButTheNicknameStillFacesTheCamera) {
    Load(OneOpponent(0.6f));
    AIController& ai = opponent(0);
    SceneObject& canvas = *opponentCharacter(0).FindChild("NickCanvas");
    EXPECT_FALSE(canvas.Child(0).GetComponent<TextLabel>()->text.empty()) << "a nickname from the table";
    const Vec3 ballAt = ai.currentBall->Object().Position();
    // Two waits take only 1.2 s, so a cycle running by mistake would have aimed and thrown well
    // within this time.
    RunSeconds(3.0f);
    EXPECT_FALSE(ai.isInputEntered);
    EXPECT_FALSE(ai.isNewBallReady);
    EXPECT_TRUE(ai.canBallThrown);
    EXPECT_TRUE(Near(ai.currentBall->Object().Position(), ballAt, 1e-3f));
    const Vec3 cameraAt = camera().Object().Position();
    // The canvas looks along the line from the camera to itself, so its forward axis points away
    // from the camera.
    EXPECT_TRUE(canvas.Rotation().IsSameRotation(Quat::LookRotation(canvas.Position() - cameraAt), 1e-4f));
}

TEST_F(OpponentThrowTest, AReleaseAfterTheRaceEndedIsNotThrown) {
    Play(OneOpponent(0.6f));
    AIController& ai = opponent(0);
    // With 30 frames to a wait the aim is on frame 31 and the release on 61, so this stops one
    // frame short of the release.
    Frames(60);  // aimed, not yet released
    ASSERT_TRUE(ai.isNewBallReady);
    player().SetFailCase();
    // Covers the pending release, the throw that would follow it and the replacement a second
    // later.
    RunSeconds(3.0f);
    EXPECT_TRUE(ai.canBallThrown) << "no throw once the race is over";
    EXPECT_EQ(CountAlive("Ball"), 0) << "no replacement ball either";
}

}  // namespace
}  // namespace tt::test
