// What a person sees and hears of the throw cycle: the new ball pops into reach with a sound a
// second after a throw, and a press while no ball can be thrown answers with a small sign (a
// puff at the ball's stand, a tick and a short pulse) without changing the cycle.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/player/PlayerController.h"
#include "platform/physics/Rigidbody.h"

namespace tt::test {
namespace {

using Readiness = GameFixture;

const Vec3 pressAt{500.0f, 300.0f, 0.0f};
const Vec3 releaseAt{500.0f, 400.0f, 0.0f};

TEST_F(Readiness, ANewBallPopsIntoReachWithASound) {
    Play(LevelLayout{});
    Drag(pressAt, releaseAt);
    ClearEvents();
    ASSERT_TRUE(RunUntil([&] { return player().canBallThrown; }, 100)) << "the next ball comes";
    EXPECT_EQ(CountEvents("sound", "BallReady"), 1);
    ASSERT_EQ(CountAlive("BallReadyEffect"), 1);
    EXPECT_TRUE(Near(Find("BallReadyEffect")->Position(), currentBall().Object().Position(), 1e-4f))
        << "the pop is where the new ball is";
    RunSeconds(1.1f);
    EXPECT_EQ(CountAlive("BallReadyEffect"), 0) << "the pop is short-lived";
    EXPECT_EQ(CountEvents("sound", "BallReady"), 1) << "once per ball";
}

TEST_F(Readiness, APressThatReadiesNothingGivesASignAndChangesNothing) {
    Play(LevelLayout{});
    Drag(pressAt, releaseAt);
    ClearEvents();
    Press(pressAt);  // during the reload
    EXPECT_EQ(CountEvents("sound", "NotReady"), 1);
    EXPECT_EQ(CountEvents("haptic", "selection"), 1);
    ASSERT_EQ(CountAlive("EmptyPressEffect"), 1);
    EXPECT_TRUE(Near(Find("EmptyPressEffect")->Position(), player().initialBallPosition, 1e-4f))
        << "the sign is where the next ball will come";
    EXPECT_FALSE(player().canBallThrown);
    EXPECT_FALSE(player().isNewBallReady);
    Release(releaseAt);
    EXPECT_FALSE(player().isBallThrown) << "its release throws nothing";

    // A press with a ball in reach readies it, with no sign.
    ASSERT_TRUE(RunUntil([&] { return player().canBallThrown; }, 100));
    ClearEvents();
    Press(pressAt);
    EXPECT_TRUE(player().isNewBallReady);
    EXPECT_EQ(CountEvents("sound", "NotReady"), 0);
    EXPECT_EQ(CountEvents("haptic", "selection"), 0);
}

}  // namespace
}  // namespace tt::test
