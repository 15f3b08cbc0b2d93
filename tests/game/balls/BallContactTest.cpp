// What a ball's contacts do: entering a box collects it for the box's owner and moves it under
// the box's "BallParent"; obstacle and TNT hits go to the ball's own thrower by owner index;
// the player's thrown ball on the ground ends the combo once; blocking objects sound once.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/balls/Ball.h"
#include "game/opponents/AIController.h"
#include "game/player/PlayerController.h"
#include "game/score/Score.h"
#include "platform/physics/Rigidbody.h"

namespace tt::test {
namespace {

using BallContactTest = GameFixture;

/// A level with the player and two opponents that never throw during a test.
LevelLayout RaceLayout() {
    // Three balls fit in each box, so a test can drop one or two without filling it. The opponents
    // stand in lanes 6 and 12, and their long attack wait keeps balls of their own out of the
    // counts.
    LevelLayout layout;
    layout.boxes[0].capacity = 3;
    for (float lane : {6.0f, 12.0f}) {
        OpponentLayout opp;
        opp.laneX = lane;
        opp.attackWaitingTimeOffset = 100.0f;
        opp.boxes[0].capacity = 3;
        layout.opponents.push_back(opp);
    }
    return layout;
}

/// Lets the ball fall onto the ground from where it is until it touched it.
bool DropOntoGround(GameFixture& f, SceneObject& ball, Vec3 at) {
    // A ball may be dropped more than once, so a recorder it already has is used again.
    auto* recorder = ball.GetComponent<ContactRecorder>();
    if (recorder == nullptr) {
        recorder = &ball.AddComponent<ContactRecorder>();
    }
    // Contacts of an earlier drop would end the wait at once, before the ball has moved.
    recorder->touched.clear();
    ball.SetPosition(at);
    // Speed left from an earlier fall or bounce would carry the ball away from the chosen spot.
    ball.GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
    SceneObject& ground = *f.Find("Ground");
    return f.RunUntil([&] { return recorder->HasTouched(ground); }, 100);
}

// Follows one ball through everything that collecting it changes: its flag and parent, the
// player's count and combo, the pay, the sound and the haptics. Then it checks that the ball moves
// with the box it now belongs to.
TEST_F(BallContactTest, ABallInThePlayersBoxIsCollectedMovedUnderTheBoxAndPaid) {
    Play(RaceLayout());
    SceneObject& ball = DropBallInto(0);
    const Ball& component = *ball.GetComponent<Ball>();
    EXPECT_TRUE(component.isCollected);
    EXPECT_EQ(ball.Parent(), &ballParent(0));
    // The ball must still be near the box after changing parents. Had its old coordinates been
    // taken as relative to the new parent, it would have jumped away.
    EXPECT_LT((ball.Position() - boxObject(0).Position()).Magnitude(), 1.5f) << "keeps its world position";
    EXPECT_EQ(player().ballCount, 1);
    EXPECT_EQ(player().comboCount, 1);
    EXPECT_EQ(score().currentDiamondCounter, 10);
    EXPECT_EQ(CountEvents("haptic", "mediumImpact"), 1);
    EXPECT_EQ(CountEvents("sound", "Point"), 1);

    // It sinks with the box: a hit on the column carries it down.
    RunSeconds(1.0f);
    // Measured after a second of rest, so the ball's own settling is not mistaken for the box
    // going down.
    const float before = ball.Position().y;
    // The returned reference is empty because the ball that clears an obstacle is gone afterwards.
    ASSERT_FALSE(HitWithBall(obstacle(0, 0)));
    RunSeconds(0.5f);
    // Clearing one obstacle lowers the column by 1, and the collected ball has to go down by the
    // same amount.
    EXPECT_NEAR(ball.Position().y, before - 1.0f, 0.05f);
}

// The combo grows by one with each ball and the pay is ten times the new count: 10, 20 and 30,
// together 60.
TEST_F(BallContactTest, TheComboPaysTenTimesItsCountPerBall) {
    Play(RaceLayout());
    const int paid[] = {10, 20, 30};
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        const int before = score().currentDiamondCounter;
        // The balls are set side by side at -0.4, 0 and 0.4, so that they do not fall onto one
        // another.
        DropBallInto(0, 0, {0.4f * static_cast<float>(i - 1), 0.0f, 0.0f});
        total += paid[i];
        EXPECT_EQ(score().currentDiamondCounter - before, paid[i]) << "ball " << i + 1;
    }
    EXPECT_EQ(score().currentDiamondCounter, total);
}

// Crosses thrower and box in both directions. The box decides who is credited, the ball's owner
// index plays no part in it.
TEST_F(BallContactTest, ABoxCountsForItsOwnerWhoeverThrewTheBall) {
    Play(RaceLayout());
    // An opponent's ball in the player's box: the player's count, combo and diamonds.
    SceneObject& intoPlayers = DropBallInto(0, 1);
    EXPECT_EQ(intoPlayers.Parent(), &ballParent(0));
    EXPECT_EQ(player().ballCount, 1);
    EXPECT_EQ(player().comboCount, 1);
    EXPECT_EQ(score().currentDiamondCounter, 10);
    EXPECT_EQ(opponent(0).ballCount, 0);

    // The player's ball in opponent 1's box: that opponent's count, nothing for the player.
    SceneObject& intoOpponents = DropBallIntoOpponentBox(1, 0, 0);
    EXPECT_TRUE(intoOpponents.GetComponent<Ball>()->isCollected);
    EXPECT_EQ(intoOpponents.Parent(), opponentBoxObject(1, 0).FindChild("BallParent"));
    EXPECT_EQ(opponent(1).ballCount, 1);
    EXPECT_EQ(opponent(0).ballCount, 0);
    EXPECT_EQ(player().ballCount, 1);
    EXPECT_EQ(player().comboCount, 1);
    EXPECT_EQ(score().currentDiamondCounter, 10);
    // The one sound and the one haptic both come from the first ball, which fell into the player's
    // box.
    EXPECT_EQ(CountEvents("sound", "Point"), 1) << "opponents' boxes make no sound";
    EXPECT_EQ(CountEvents("haptic", "mediumImpact"), 1);
}

// Being collected once does not shut a ball out: each new entry into the box counts and raises the
// combo.
TEST_F(BallContactTest, ABallThatLeavesTheBoxAndFallsInAgainCountsAgain) {
    Play(RaceLayout());
    SceneObject& ball = DropBallInto(0);
    ASSERT_EQ(player().ballCount, 1);
    ball.SetPosition(boxObject(0).Position() + Vec3{0.0f, 4.0f, 0.0f});
    ball.GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
    // One frame is needed for the ball to be seen outside the box. Without it there would be no
    // new entry to count.
    Frame();  // out of the trigger
    ASSERT_TRUE(RunUntil([&] { return player().ballCount == 2; }, 100));
    // The first entry pays 10 and the second 20, as the combo was not broken in between.
    EXPECT_EQ(score().currentDiamondCounter, 10 + 20);
}

// One pairing of thrower and column. Owners are counted from 0 for the player, opponents' columns
// from 0 for the first opponent, so a hit clears when `owner` equals `column` + 1: owner 2 clears
// column 1 but not column 0.
struct OwnerCase {
    const char* name;
    int owner;
    int column;  // whose column is hit: -1 the player's, else the opponent's index
    bool isCleared;
};

// Makes test output show the case's name instead of its raw bytes.
void PrintTo(const OwnerCase& c, std::ostream* out) { *out << c.name; }

class OwnerRuleTest : public GameFixture, public ::testing::WithParamInterface<std::tuple<OwnerCase, const char*>> {};

// The same obstacle tag tops every column, so only the thrower decides the outcome. A hit by the
// column's own thrower removes the obstacle and locks that racer alone, and any other hit changes
// nothing.
TEST_P(OwnerRuleTest, AnObstacleHitGoesToTheBallsThrower) {
    const auto& [c, tag] = GetParam();
    LevelLayout layout = RaceLayout();
    layout.boxes[0].column = {tag, "ObstacleCube"};
    for (OpponentLayout& opp : layout.opponents) {
        opp.boxes[0].column = {tag, "ObstacleCube"};
    }
    Play(layout);
    SceneObject& target = c.column < 0 ? obstacle(0, 0) : opponentObstacle(c.column, 0, 0);
    // A reference that becomes empty once the object is destroyed. The plain `target` must not be
    // used after that, so it is only read again in the case where nothing was cleared.
    const ObjectRef targetRef(target);
    const ObjectRef ball = HitWithBall(target, c.owner);
    Frame();
    EXPECT_EQ(!targetRef, c.isCleared);
    // Cubes and TNT set different flags. Either one counts as locked here, so the same check
    // serves both tags.
    const bool isPlayerLocked = player().isCollidedWithObstacle || player().isCollidedWithTNT;
    EXPECT_EQ(isPlayerLocked, c.isCleared && c.column < 0);
    for (int i = 0; i < 2; ++i) {
        const bool isLocked = opponent(i).isCollidedWithObstacle || opponent(i).isCollidedWithTNT;
        // Both opponents are checked each time, so a lock that lands on the wrong one is caught as
        // well.
        EXPECT_EQ(isLocked, c.isCleared && c.column == i) << "opponent " << i;
    }
    if (!c.isCleared) {
        ASSERT_TRUE(ball);
        // An obstacle that is still there could also mean that the ball missed, so the contact
        // itself has to be shown.
        EXPECT_TRUE(ball->GetComponent<ContactRecorder>()->HasTouched(target)) << "the hit happened";
    }
    // Only TNT that was really set off leaves an explosion. A cleared cube and a TNT hit by
    // someone else leave none.
    EXPECT_EQ(CountAlive("ExplosionEffect"), c.isCleared && std::string(tag) == "TNT" ? 1 : 0);
}

// Eight pairings with two tags make sixteen tests. Owner 3 belongs to nobody, as the level has two
// opponents, so its balls must clear nothing.
INSTANTIATE_TEST_SUITE_P(Owners, OwnerRuleTest,
                         ::testing::Combine(::testing::Values(OwnerCase{"PlayerOnOwnColumn", 0, -1, true},
                                                              OwnerCase{"PlayerOnOpponentsColumn", 0, 0, false},
                                                              OwnerCase{"FirstOpponentOnOwnColumn", 1, 0, true},
                                                              OwnerCase{"FirstOpponentOnPlayersColumn", 1, -1, false},
                                                              OwnerCase{"SecondOpponentOnOwnColumn", 2, 1, true},
                                                              OwnerCase{"SecondOpponentOnFirstsColumn", 2, 0, false},
                                                              OwnerCase{"OwnerThreeOnPlayersColumn", 3, -1, false},
                                                              OwnerCase{"OwnerThreeOnSecondsColumn", 3, 1, false}),
                                            ::testing::Values("ObstacleCube", "TNT")),
                         [](const auto& info) {
                             // The tag is part of the name because each pairing appears twice and
                             // test names must be unique.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::string(std::get<1>(info.param)) == "TNT" ? "Tnt" : "Cube");
                         });

// `isReset` is true only for a ball that both belongs to the player and was thrown. The other two
// cases each fail one of these conditions.
struct GroundCase {
    const char* name;
    int owner;
    bool isThrown;
    bool isReset;
};

void PrintTo(const GroundCase& c, std::ostream* out) { *out << c.name; }

class GroundRuleTest : public GameFixture, public ::testing::WithParamInterface<GroundCase> {};

// Builds a combo of two, lets the case's ball touch the ground, adds one more collected ball and
// drops the first one on the ground again. The second contact must not end the combo, not even
// when the first one did.
TEST_P(GroundRuleTest, OnlyThePlayersThrownBallEndsTheComboAndOnlyOnce) {
    const GroundCase& c = GetParam();
    Play(RaceLayout());
    DropBallInto(0, 0, {-0.4f, 0.0f, 0.0f});
    DropBallInto(0, 0, {0.4f, 0.0f, 0.0f});
    ASSERT_EQ(player().comboCount, 2);
    SceneObject& ball = SpawnBall({0.0f, 1.0f, -5.0f}, c.owner, c.isThrown);
    ASSERT_TRUE(DropOntoGround(*this, ball, {0.0f, 1.0f, -5.0f}));
    EXPECT_EQ(player().comboCount, c.isReset ? 0 : 2);
    // The ball itself remembers that it has ended a combo, which is what makes its next contact
    // harmless.
    EXPECT_EQ(ball.GetComponent<Ball>()->IsComboCountResetted(), c.isReset);

    // A later ground contact of the same ball leaves the new combo alone.
    const int combo = player().comboCount;
    DropBallInto(0, 0, {0.0f, 0.0f, 0.4f});
    // The new ball brings the combo from 0 to 1 after a reset, or from 2 to 3 without one. It must
    // be above zero here, or a second reset would not show.
    ASSERT_EQ(player().comboCount, combo + 1);
    ASSERT_TRUE(DropOntoGround(*this, ball, {0.0f, 1.5f, -5.0f}));
    EXPECT_EQ(player().comboCount, combo + 1);
}

// One case for the rule and one for each way of falling outside it: not thrown, and not the
// player's.
INSTANTIATE_TEST_SUITE_P(Balls, GroundRuleTest,
                         ::testing::Values(GroundCase{"PlayersThrownBall", 0, true, true},
                                           GroundCase{"PlayersBallNotThrown", 0, false, false},
                                           GroundCase{"OpponentsBall", 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Touching the ground ends the combo but does not spoil the ball: it can still be collected, and
// is then paid as the first of a new combo.
TEST_F(BallContactTest, ABallThatTouchedTheGroundAndThenFallsInTheBoxEarnsTen) {
    LevelLayout layout = RaceLayout();
    // Room for five, so the three balls of this test do not fill the box.
    layout.boxes[0].capacity = 5;
    Play(layout);
    DropBallInto(0, 0, {-0.4f, 0.0f, 0.0f});
    DropBallInto(0, 0, {0.4f, 0.0f, 0.0f});
    // The two balls before paid 10 and 20.
    ASSERT_EQ(score().currentDiamondCounter, 30);
    SceneObject& ball = SpawnBall({0.0f, 1.0f, -5.0f});
    ASSERT_TRUE(DropOntoGround(*this, ball, {0.0f, 1.0f, -5.0f}));
    ASSERT_EQ(player().comboCount, 0);

    // Puts the same ball just above the box, as if it had bounced in from the ground.
    ball.SetPosition(boxObject(0).Position() + Vec3{0.0f, 1.7f, 0.0f});
    ball.GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
    ASSERT_TRUE(RunUntil([&] { return ball.GetComponent<Ball>()->isCollected; }, 100));
    EXPECT_EQ(player().comboCount, 1);
    // With the combo going on it would have paid 30. After the reset it pays 10, which makes 40 in
    // all.
    EXPECT_EQ(score().currentDiamondCounter, 30 + 10);
}

// Drops a ball of the player and one of an opponent on the block twice each. Of these four
// contacts only the player's first one makes a sound.
TEST_F(BallContactTest, ABlockSoundsOncePerBallAndNeverForOpponentsBalls) {
    LevelLayout layout = RaceLayout();
    layout.blockPosition = {0.0f, 0.5f, -8.0f};
    Play(layout);
    SceneObject& block = *Find("Block");
    for (int owner : {0, 1}) {
        SceneObject& ball = SpawnBall({0.0f, 2.0f, -8.0f}, owner);
        auto& recorder = ball.AddComponent<ContactRecorder>();
        for (int drop = 0; drop < 2; ++drop) {
            // The second drop needs a fresh record, or the wait would end on the contact of the
            // first.
            recorder.touched.clear();
            ball.SetPosition({0.0f, 2.0f, -8.0f});
            ball.GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
            ASSERT_TRUE(RunUntil([&] { return recorder.HasTouched(block); }, 100)) << "owner " << owner;
        }
        // The mark is set for the player's ball and stays unset for the opponent's, although both
        // have hit the block twice.
        EXPECT_EQ(ball.GetComponent<Ball>()->IsBlockedOnce(), owner == 0);
        // Clears the spot, so that the next owner's ball does not start inside this one.
        ball.Destroy();
    }
    Frame();
    // Counted once at the end over both balls, so a second sound from the player's ball or one
    // from the opponent's would show up alike.
    EXPECT_EQ(CountEvents("sound", "Block"), 1);
}

}  // namespace
}  // namespace tt::test
