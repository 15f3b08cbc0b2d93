// How the race is decided with opponents in it: once, by the first completed route, the losers
// in their fail pose. (The clearing and progression rules an opponent shares with the player are
// tested for both in tests/game/player/.)
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/balls/Ball.h"
#include "game/opponents/AIController.h"
#include "game/player/PlayerController.h"
#include "game/screens/UIManager.h"
#include "platform/core/Animator.h"
#include "platform/physics/Rigidbody.h"

namespace tt::test {
namespace {

/// The player and `count` opponents that never throw during a test, each with `boxes` boxes
/// of one ball (the second at z 20).
LevelLayout Race(int count, int boxes = 1) {
    LevelLayout layout;
    layout.boxes.assign(static_cast<std::size_t>(boxes), BoxLayout{});
    for (int k = 0; k < boxes; ++k) {
        layout.boxes[static_cast<std::size_t>(k)].capacity = 1;
        layout.boxes[static_cast<std::size_t>(k)].z = 5.0f + 15.0f * static_cast<float>(k);
    }
    for (int i = 0; i < count; ++i) {
        OpponentLayout opp;
        opp.laneX = 6.0f * static_cast<float>(i + 1);
        opp.attackWaitingTimeOffset = 100.0f;
        opp.boxes = layout.boxes;
        layout.opponents.push_back(opp);
    }
    return layout;
}

using OpponentRaceTest = GameFixture;

TEST_F(OpponentRaceTest, AnOpponentsWinFailsThePlayerAndTheOtherOpponent) {
    Play(Race(2));
    Press({500, 300, 0});  // the player holds a readied ball
    Rigidbody& playersBall = currentBall();
    ClearEvents();

    DropBallIntoOpponentBox(1, 0, 2);  // the second opponent completes its route
    EXPECT_TRUE(opponent(1).isWon);
    Animator& winner = opponentAnimator(1);
    EXPECT_TRUE(winner.GetBool("isWon")) << "in the frame of the completing ball";
    EXPECT_FALSE(winner.GetBool("isFailed")) << "the winner is left out of the fail poses";
    EXPECT_FALSE(winner.GetBool("isReady"));
    EXPECT_TRUE(opponentCharacter(1).Rotation().IsSameRotation(Quat::Euler(0.0f, 180.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(opponentAnimator(0).GetBool("isFailed"));
    EXPECT_FALSE(opponentAnimator(0).GetBool("isWon"));
    EXPECT_TRUE(opponentCharacter(0).Rotation().IsSameRotation(Quat::Euler(0.0f, 180.0f, 0.0f), 1e-5f));

    // The player's fail case ends the race.
    GameManager& manager = gameManager();
    EXPECT_TRUE(manager.isGameFinished);
    EXPECT_TRUE(manager.isPlayerFailed);
    EXPECT_FALSE(manager.isPlayerWon);
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"soundStop:PlainTheme", "haptic:failure", "sound:Defeat", "sound:ScreenTheme"}))
        << "an opponent's box makes no sound of its own";
    EXPECT_TRUE(animator().GetBool("isFailed"));
    EXPECT_FALSE(animator().GetBool("isReady"));
    EXPECT_TRUE(player().Object().Rotation().IsSameRotation(Quat::Euler(0.0f, 180.0f, 0.0f), 1e-5f));
    EXPECT_FALSE(ui().gameScreen->IsActiveSelf());
    EXPECT_EQ(store.GetInt("LevelCount"), 1) << "no level won";
    Frame();
    EXPECT_TRUE(Near(playersBall.Velocity(), {5.0f, 5.0f, 5.0f}, 1e-3f)) << "the readied ball is sent off";
    RunSeconds(2.0f);
    EXPECT_TRUE(ui().failScreen->IsActiveSelf());
}

TEST_F(OpponentRaceTest, TheRaceIsDecidedOnceAndLaterBallsStillCount) {
    Play(Race(2, 2));
    // Opponent 0 clears both boxes: the first moves it on, the second wins.
    DropBallIntoOpponentBox(0, 0, 1);
    ASSERT_TRUE(RunUntil([&] { return opponent(0).canBallThrown; }, 200));
    DropBallIntoOpponentBox(0, 1, 1);
    ASSERT_TRUE(gameManager().isPlayerFailed);
    ClearEvents();

    // A ball in flight lands in opponent 1's first box: counted, the box goes, the character
    // drops into the water, but nobody swims any more.
    SceneObject& other = opponentCharacter(1);
    const Vec3 otherAt = other.Position();
    const ObjectRef firstBoxOfOther(opponentBoxObject(1, 0));
    DropBallIntoOpponentBox(1, 0, 2);
    EXPECT_FALSE(firstBoxOfOther);
    EXPECT_EQ(opponent(1).currentBoxIndex, 1);
    EXPECT_TRUE(other.Position() == (otherAt - Vec3{0.0f, 2.5f, 0.0f}));
    Frames(50);
    EXPECT_TRUE(other.Position() == (otherAt - Vec3{0.0f, 2.5f, 0.0f})) << "no swim after the end";

    // Its last box and the player's route completed after the end: no second outcome.
    DropBallIntoOpponentBox(1, 1, 2);
    EXPECT_TRUE(opponent(1).isWon) << "still counted";
    EXPECT_FALSE(opponentAnimator(1).GetBool("isWon"));
    EXPECT_TRUE(opponentAnimator(1).GetBool("isFailed"));
    DropBallInto(0);
    DropBallInto(1);
    EXPECT_TRUE(player().isWon);
    EXPECT_FALSE(gameManager().isPlayerWon);
    EXPECT_TRUE(opponentAnimator(0).GetBool("isWon"));
    EXPECT_FALSE(opponentAnimator(0).GetBool("isFailed")) << "the winner keeps its pose";
    EXPECT_EQ(CountEvents("sound", "Victory"), 0);
    EXPECT_EQ(CountEvents("sound", "Defeat"), 0);
    EXPECT_EQ(store.GetInt("LevelCount"), 1);
}

TEST_F(OpponentRaceTest, ALateOpponentBallAfterThePlayersWinKeepsItsFailPose) {
    Play(Race(1));
    DropBallInto(0);
    ASSERT_TRUE(gameManager().isPlayerWon);
    DropBallIntoOpponentBox(0, 0, 1);
    EXPECT_TRUE(opponent(0).isWon);
    EXPECT_TRUE(opponentAnimator(0).GetBool("isFailed"));
    EXPECT_FALSE(opponentAnimator(0).GetBool("isWon"));
    EXPECT_FALSE(gameManager().isPlayerFailed);
    EXPECT_EQ(CountEvents("sound", "Defeat"), 0);
}

}  // namespace
}  // namespace tt::test
