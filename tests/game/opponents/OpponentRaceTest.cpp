// The opponents' side of the race: clearing their own columns (TNT spares the ball, drops keep
// the local x), leaving a box, the stack in water levels, and how the race is decided: once,
// by the first completed route, the losers in their fail pose.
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

constexpr const char* P = "ObstacleCube";
constexpr const char* TNT = "TNT";

/// The player and `count` opponents that never throw during a test, each with `boxes` boxes
/// of one ball (the second at z 20).
LevelSpec Race(int count, int boxes = 1) {
    LevelSpec layout;
    layout.boxes.assign(static_cast<std::size_t>(boxes), BoxSpec{});
    for (int k = 0; k < boxes; ++k) {
        layout.boxes[static_cast<std::size_t>(k)].capacity = 1;
        layout.boxes[static_cast<std::size_t>(k)].z = 5.0f + 15.0f * static_cast<float>(k);
    }
    for (int i = 0; i < count; ++i) {
        OpponentSpec opp;
        opp.laneX = 6.0f * static_cast<float>(i + 1);
        opp.attackWaitingTimeOffset = 100.0f;
        opp.boxes = layout.boxes;
        layout.opponents.push_back(opp);
    }
    return layout;
}

struct OpponentHitCase {
    const char* name;
    std::vector<std::string> column;
    int hit;
    float sink;
    bool isBallKept;
};

void PrintTo(const OpponentHitCase& c, std::ostream* out) { *out << c.name; }

class OpponentColumnTest : public GameFixture, public ::testing::WithParamInterface<OpponentHitCase> {};

TEST_P(OpponentColumnTest, AnOpponentsHitClearsItsOwnColumn) {
    const OpponentHitCase& c = GetParam();
    LevelSpec layout = Race(1);
    layout.opponents[0].boxes[0].column = c.column;
    layout.opponents[0].boxes[0].capacity = 2;
    Play(layout);
    SceneObject& boxObj = opponentBoxObject(0, 0);
    const Vec3 boxStart = boxObj.Position();
    const Vec3 hitAt = opponentObstacle(0, 0, c.hit).Position();
    const ObjectRef ball = HitWithBall(opponentObstacle(0, 0, c.hit), 1);
    Frame();
    const bool isTnt = c.column[static_cast<std::size_t>(c.hit)] == TNT;
    EXPECT_EQ(static_cast<bool>(ball), c.isBallKept);
    EXPECT_EQ(opponent(0).isCollidedWithTNT, isTnt);
    EXPECT_EQ(opponent(0).isCollidedWithObstacle, !isTnt);
    EXPECT_EQ(CountAlive("ExplosionEffect"), isTnt ? 1 : 0);
    if (isTnt) {
        EXPECT_TRUE(Find("ExplosionEffect")->Position() == (hitAt - Vec3{0.0f, 0.0f, 1.25f}));
    }
    EXPECT_EQ(CountEvents("sound", "TNT_Sound"), 0) << "an opponent's explosion is silent";
    EXPECT_EQ(CountEvents("haptic", "mediumImpact"), 0);
    if (ball) {
        ball->GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
        ball->SetPosition({hitAt.x - 3.0f, 1.0f, hitAt.z});  // out of the way of the drop
    }
    RunSeconds(0.4f);
    EXPECT_TRUE(boxObj.Position() == (boxStart - Vec3{0.0f, c.sink, 0.0f}));
    EXPECT_FALSE(opponent(0).isCollidedWithTNT || opponent(0).isCollidedWithObstacle) << "released on arrival";
    EXPECT_FALSE(player().isCollidedWithTNT || player().isCollidedWithObstacle);

    // The ball that set off TNT is still in play and counts when it falls in the box.
    if (ball) {
        ball->SetPosition(boxObj.Position() + Vec3{0.0f, 1.7f, 0.0f});
        ball->GetComponent<Rigidbody>()->SetUseGravity(true);
        ASSERT_TRUE(RunUntil([&] { return ball->GetComponent<Ball>()->isCollected; }, 100));
        EXPECT_EQ(opponent(0).ballCount, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, OpponentColumnTest,
                         ::testing::Values(OpponentHitCase{"Cube", {P, P, P}, 0, 1.0f, false},
                                           OpponentHitCase{"TntInside", {P, TNT, P, P}, 1, 3.0f, true},
                                           OpponentHitCase{"TntAtTheBottom", {TNT, P, P}, 0, 2.0f, true},
                                           OpponentHitCase{"TntAtTheTop", {P, P, TNT}, 2, 2.0f, true},
                                           OpponentHitCase{"TntAlone", {TNT}, 0, 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using OpponentRaceTest = GameFixture;

TEST_F(OpponentRaceTest, AnOpponentsDropsKeepTheObstaclesLocalX) {
    LevelSpec layout = Race(1);
    layout.opponents[0].boxes[0].column = {P, P};
    layout.opponents[0].boxes[0].columnParentX = 2.0f;
    Play(layout);
    SceneObject& top = opponentObstacle(0, 0, 1);
    const Vec3 local = top.localPosition;
    ASSERT_FALSE(HitWithBall(opponentObstacle(0, 0, 0), 1));
    RunSeconds(0.4f);
    EXPECT_TRUE(top.localPosition == (local - Vec3{0.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(top.Position().x, 6.0f) << "stays in its lane";
}

TEST_F(OpponentRaceTest, ABoxClearedDuringItsDropDoesNotLockTheOpponentsNextColumn) {
    Play(Race(1, 2));
    SceneObject& ball = SpawnBall(opponentBoxObject(0, 0).Position() + Vec3{0.0f, 2.2f, 0.0f}, 1);
    ball.GetComponent<Rigidbody>()->SetVelocity({0.0f, -8.0f, 0.0f});
    ASSERT_FALSE(HitWithBall(opponentObstacle(0, 0, 0), 1));
    ASSERT_TRUE(opponent(0).isCollidedWithObstacle);
    ASSERT_TRUE(RunUntil([&] { return opponent(0).currentBoxIndex == 1; }, 10)) << "cleared within the drop";
    ASSERT_TRUE(RunUntil([&] { return opponent(0).canBallThrown; }, 200));
    RunSeconds(0.5f);
    EXPECT_FALSE(opponent(0).isCollidedWithObstacle);
    const ObjectRef next(opponentObstacle(0, 1, 0));
    EXPECT_FALSE(HitWithBall(opponentObstacle(0, 1, 0), 1)) << "the next column's hit counts";
    EXPECT_FALSE(next);
}

TEST_F(OpponentRaceTest, LeavingABoxEndsTheThrowPoseAndTheSwimUsesTheOpponentsSpeed) {
    LevelSpec layout = Race(1, 2);
    layout.opponents[0].runningSpeed = 7.5f;
    layout.opponents[0].boxes[1].throwForce = 650.0f;
    Play(layout);
    AIController& ai = opponent(0);
    Animator& anim = opponentAnimator(0);
    anim.SetBool("isReady", true);
    anim.SetBool("isThrown", true);
    animator().SetBool("isReady", true);
    animator().SetBool("isThrown", true);
    SceneObject& self = opponentCharacter(0);
    const Vec3 start = self.Position();

    DropBallIntoOpponentBox(0, 0, 1);
    EXPECT_TRUE(anim.GetBool("isThrowingFinished"));
    EXPECT_FALSE(anim.GetBool("isReady"));
    EXPECT_FALSE(anim.GetBool("isThrown"));
    EXPECT_TRUE(anim.GetBool("isSwimming"));
    EXPECT_FALSE(ai.canBallThrown);
    EXPECT_EQ(ai.currentBoxIndex, 1);
    EXPECT_EQ(ai.throwForce, 650.0f);
    EXPECT_TRUE(self.Position() == (start - Vec3{0.0f, 2.5f, 0.0f}));

    // 15 units at 7.5 per second: 2 s; then the climb of 2.5 at 10 per second.
    int frames = 0;
    while (!ai.canBallThrown && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_LE(std::abs(frames - 100), 1) << frames << " frames of swimming";
    EXPECT_FALSE(anim.GetBool("isSwimming"));
    ASSERT_TRUE(RunUntil([&] { return !ai.hasReachedToNextBox; }, 20));
    EXPECT_TRUE(self.Position() == (Vec3{start.x, start.y, 15.0f}));

    // The player's own move leaves its throw flags alone.
    DropBallInto(0);
    EXPECT_TRUE(animator().GetBool("isSwimming"));
    EXPECT_TRUE(animator().GetBool("isReady"));
    EXPECT_TRUE(animator().GetBool("isThrown"));
    EXPECT_FALSE(animator().GetBool("isThrowingFinished"));
}

TEST_F(OpponentRaceTest, AnOpponentsWinFailsThePlayerAndTheOtherOpponent) {
    Play(Race(2));
    Press({500, 300, 0});  // the player holds a readied ball
    Rigidbody& playersBall = currentBall();
    engine.events.Clear();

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
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"soundStop:WaterTheme", "haptic:failure", "sound:Defeat"}))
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
    engine.events.Clear();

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

TEST_F(OpponentRaceTest, InAWaterLevelAnOpponentsStackRisesAndItsCapacityWins) {
    LevelSpec layout = Race(1);
    layout.type = LevelType::Type_2;
    layout.opponents[0].boxes[0].capacity = 7;
    Play(layout);
    AIController& ai = opponent(0);
    SceneObject& self = opponentCharacter(0);
    const Vec3 start = self.Position();
    const Vec3 blockAt = opponentStackBlock(0).Position();
    const float forces[] = {20.0f, 21.0f, 22.0f, 23.0f, 24.0f, 24.0f, 24.0f};
    for (int i = 1; i <= 7; ++i) {
        const Vec3 spot{0.45f * static_cast<float>(i % 3 - 1), 0.0f, 0.45f * static_cast<float>((i / 3) % 3 - 1)};
        DropBallIntoOpponentBox(0, 0, 1, spot);
        EXPECT_EQ(ai.ballCount, i);
        EXPECT_EQ(ai.throwForce, forces[i - 1]) << "after rise " << i << ", the sixth on keeps the fifth force";
        EXPECT_TRUE(self.Position() == (start + Vec3{0.0f, static_cast<float>(i), 0.0f}));
        EXPECT_EQ(gameManager().isPlayerFailed, i == 7) << "after rise " << i;
    }
    SceneObject& stack = *opponentStackBlock(0).Parent();
    EXPECT_EQ(stack.ChildCount(), 8u) << "the block and seven copies";
    EXPECT_TRUE(stack.Child(7).Position() == (blockAt + Vec3{0.0f, 7.0f, 0.0f}));
    EXPECT_TRUE(opponentAnimator(0).GetBool("isWon"));
    EXPECT_EQ(player().comboCount, 0) << "opponents keep no combo";
}

}  // namespace
}  // namespace tt::test
