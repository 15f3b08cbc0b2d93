// The player's throw cycle: a press readies the ball when a throw is possible, the release throws
// it in the same frame with the drag's force, the next ball comes a second later; a press while
// no throw is possible readies nothing, and a release whose throw is not possible yet waits for it.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/balls/Ball.h"
#include "game/player/PlayerController.h"
#include "platform/core/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace tt::test {
namespace {

/// One step of the pointer (or of time), and the three flags after it:
/// (canBallThrown, isNewBallReady, isBallThrown).
struct CycleStep {
    enum Kind { Press, Hold, Release, Wait } kind;
    float seconds = 0.0f;  ///< for Wait
    bool canBallThrown;
    bool isNewBallReady;
    bool isBallThrown;
};

struct CycleCase {
    const char* name;
    std::vector<CycleStep> steps;
};

void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }

class PlayerThrowCycleTest : public GameFixture, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(PlayerThrowCycleTest, TheFlagsGoThroughTheCycle) {
    Play(LevelLayout{});
    const Vec3 press{500.0f, 300.0f, 0.0f};
    const Vec3 release{500.0f, 400.0f, 0.0f};
    int index = 0;
    for (const CycleStep& step : GetParam().steps) {
        switch (step.kind) {
            case CycleStep::Press:
                Press(press);
                break;
            case CycleStep::Hold:
                Hold(release);
                break;
            case CycleStep::Release:
                Release(release);
                break;
            case CycleStep::Wait:
                RunSeconds(step.seconds);
                break;
        }
        const PlayerController& p = player();
        EXPECT_EQ(p.canBallThrown, step.canBallThrown) << "canBallThrown after step " << index;
        EXPECT_EQ(p.isNewBallReady, step.isNewBallReady) << "isNewBallReady after step " << index;
        EXPECT_EQ(p.isBallThrown, step.isBallThrown) << "isBallThrown after step " << index;
        ++index;
    }
}

using S = CycleStep;
INSTANTIATE_TEST_SUITE_P(Cycles, PlayerThrowCycleTest,
                         ::testing::Values(
                             // Available, readied by the press, thrown by the release in its own frame, and the
                             // next ball one second later.
                             CycleCase{"PressHoldReleaseAndReload",
                                       {{S::Press, 0, true, true, false},
                                        {S::Hold, 0, true, true, false},
                                        {S::Release, 0, false, false, false},
                                        {S::Wait, 0.96f, false, false, false},
                                        {S::Wait, 0.04f, true, false, false}}},
                             // A press while the next ball is still coming readies nothing; its release throws nothing.
                             CycleCase{"PressDuringTheReloadReadiesNothing",
                                       {{S::Press, 0, true, true, false},
                                        {S::Release, 0, false, false, false},
                                        {S::Press, 0, false, false, false},
                                        {S::Hold, 0, false, false, false},
                                        {S::Release, 0, false, false, false},
                                        {S::Wait, 1.0f, true, false, false}}},
                             // A release without a press changes nothing.
                             CycleCase{"ReleaseWithoutPress", {{S::Release, 0, true, false, false}}},
                             // A second throw after the reload runs the same cycle.
                             CycleCase{"TwoThrows",
                                       {{S::Press, 0, true, true, false},
                                        {S::Release, 0, false, false, false},
                                        {S::Wait, 1.0f, true, false, false},
                                        {S::Press, 0, true, true, false},
                                        {S::Release, 0, false, false, false}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
    const char* name;
    LevelType type;
    float throwForce;
    Vec3 from;
    Vec3 to;
    Vec3 force;  ///< what the release adds to the ball
};

void PrintTo(const ForceCase& c, std::ostream* out) { *out << c.name; }

class PlayerThrowForceTest : public GameFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PlayerThrowForceTest, TheReleaseAddsTheDragsForceOnceInItsOwnFrame) {
    const ForceCase& c = GetParam();
    LevelLayout layout;
    layout.type = c.type;
    layout.boxes[0].throwForce = c.throwForce;
    Play(layout);
    Press(c.from);
    Rigidbody& ball = currentBall();
    EXPECT_TRUE(ball.Object().Position() == hand().Position()) << "readied at the hand";
    EXPECT_FALSE(ball.UsesGravity());
    Hold(c.to);
    EXPECT_TRUE(ball.Object().GetComponent<Collider>()->IsTrigger()) << "the held ball touches nothing";
    EXPECT_TRUE(Near(ball.Velocity(), Vec3::Zero(), 1e-5f));

    Release(c.to);
    EXPECT_TRUE(ball.UsesGravity());
    EXPECT_FALSE(ball.Object().GetComponent<Collider>()->IsTrigger());
    EXPECT_TRUE(ball.Object().GetComponent<Ball>()->isThrown);
    EXPECT_TRUE(Near(ball.Velocity(), VelocityAfterOneStep(c.force, 1.0f, frameTime, gravity), 1e-3f)) << ball.Velocity();
    EXPECT_EQ(CountEvents("sound", "Throw"), 1);
    EXPECT_EQ(CountEvents("haptic", "lightImpact"), 1);
    EXPECT_TRUE(animator().GetBool("isThrown"));
}

INSTANTIATE_TEST_SUITE_P(
    Drags, PlayerThrowForceTest,
    ::testing::Values(
        // (0, 285, 100) normalised times 500: about (0, 472, 166).
        ForceCase{"PlainUpwards",
                  LevelType::Type_1,
                  500.0f,
                  {500, 300, 0},
                  {500, 400, 0},
                  Vec3{0.0f, 285.0f, 100.0f}.Normalized() * 500.0f},
        // (60, 228, 80) normalised: about (0.24, 0.92, 0.32).
        ForceCase{"WaterSideways",
                  LevelType::Type_2,
                  500.0f,
                  {500, 300, 0},
                  {560, 380, 0},
                  Vec3{60.0f, 228.0f, 80.0f}.Normalized() * 500.0f},
        // In preview levels the drag's length counts: (0, 285, 100) times 2.
        ForceCase{"PreviewUnnormalised", LevelType::Type_3, 2.0f, {500, 300, 0}, {500, 400, 0}, {0.0f, 570.0f, 200.0f}},
        // Press and release at one point: no force, the ball just drops.
        ForceCase{"NoDrag", LevelType::Type_1, 500.0f, {500, 300, 0}, {500, 300, 0}, Vec3::Zero()}),
    [](const auto& info) { return std::string(info.param.name); });

using PlayerThrow = GameFixture;

TEST_F(PlayerThrow, AReleaseWhileNoThrowIsPossibleWaitsForTheNextOneAndThrowsWithItsDrag) {
    // The ball is readied, then the box fills and the character sets off (no throw possible
    // until it arrives); the release drops the ball without force and the throw waits.
    LevelLayout layout;
    layout.boxes = {BoxLayout{}, BoxLayout{}};
    layout.boxes[0].capacity = 1;
    layout.boxes[1].z = 20.0f;
    Play(layout);
    Press({500, 300, 0});
    Rigidbody& ball = currentBall();
    DropBallInto(0);
    ASSERT_FALSE(player().canBallThrown) << "set off for the next box";
    Release({500, 400, 0});
    EXPECT_TRUE(player().isBallThrown) << "pending";
    EXPECT_TRUE(ball.UsesGravity());
    EXPECT_FALSE(ball.Object().GetComponent<Ball>()->isThrown);
    EXPECT_EQ(CountEvents("sound", "Throw"), 0);
    EXPECT_TRUE(Near(ball.Velocity(), gravity * frameTime, 1e-4f)) << "dropped, not thrown";

    // Arrival makes a throw possible; the pending one goes in the next frame, on the ball in hand.
    ASSERT_TRUE(RunUntil([&] { return player().canBallThrown; }, 300));
    EXPECT_EQ(CountEvents("sound", "Throw"), 0);
    Frame();
    EXPECT_EQ(CountEvents("sound", "Throw"), 1);
    EXPECT_FALSE(player().isBallThrown);
    EXPECT_FALSE(player().canBallThrown);
    EXPECT_EQ(&currentBall(), &ball) << "no new ball was made meanwhile";
    EXPECT_TRUE(ball.Object().GetComponent<Ball>()->isThrown);
}

TEST_F(PlayerThrow, AFingerHeldThroughTheReloadLeavesTheNextBallSolidOnItsStand) {
    Play(LevelLayout{});
    Drag({500, 300, 0}, {500, 400, 0});
    Press({500, 300, 0});  // during the reload: readies nothing
    ASSERT_FALSE(player().isNewBallReady);
    RunUntil([&] { return player().canBallThrown; }, 100);
    Hold({500, 350, 0});
    Rigidbody& next = currentBall();
    const Vec3 made = next.Object().Position();
    for (int i = 0; i < 30; ++i) {
        Hold({500, 350, 0});
    }
    EXPECT_FALSE(next.Object().GetComponent<Collider>()->IsTrigger()) << "not readied, so not untouchable";
    EXPECT_TRUE(Near(next.Object().Position(), made, 1e-3f)) << "it stays where it was made";
    Release({500, 400, 0});
    EXPECT_FALSE(player().isBallThrown) << "nothing was readied, nothing is thrown";

    // A press of its own readies it, and then it touches nothing while held.
    Press({500, 300, 0});
    Hold({500, 350, 0});
    EXPECT_TRUE(next.Object().GetComponent<Collider>()->IsTrigger());
}

TEST_F(PlayerThrow, ThePoseEndsHalfASecondAfterTheRelease) {
    Play(LevelLayout{});
    Animator& anim = animator();
    Press({500, 300, 0});
    EXPECT_FALSE(anim.GetBool("isThrowingFinished"));
    EXPECT_TRUE(anim.GetBool("isReady"));
    Release({500, 400, 0});
    EXPECT_TRUE(anim.GetBool("isThrown"));
    RunSeconds(0.46f);
    EXPECT_TRUE(anim.GetBool("isThrown")) << "still in the pose";
    RunSeconds(0.06f);
    EXPECT_TRUE(anim.GetBool("isThrowingFinished"));
    EXPECT_FALSE(anim.GetBool("isReady"));
    EXPECT_FALSE(anim.GetBool("isThrown"));
}

TEST_F(PlayerThrow, BeforePlayBeginsAPressReadiesNothing) {
    Load(LevelLayout{});
    Press({500, 300, 0});
    EXPECT_FALSE(player().isNewBallReady);
    Release({500, 400, 0});
    EXPECT_FALSE(player().isBallThrown);
    EXPECT_EQ(CountEvents("sound", "Throw"), 0);
}

}  // namespace
}  // namespace tt::test
