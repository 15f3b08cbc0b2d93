// The end of the player's race: the ball that clears the last box wins, in a fixed order of
// steps (sounds, flags, counters, screens, poses, the ball in hand, confetti); once the race is
// over nothing decides it again, though balls still count.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameFixture.h"
#include "game/opponents/AIController.h"
#include "game/player/PlayerController.h"
#include "game/score/Score.h"
#include "game/screens/UIManager.h"
#include "platform/core/Animator.h"
#include "platform/physics/Rigidbody.h"

namespace tt::test {
namespace {

using OutcomeTest = GameFixture;

/// One box of two balls, one quiet opponent; two templates so that the level counter moves on.
std::vector<LevelLayout> RouteOfOneBox() {
    LevelLayout layout;
    layout.boxes[0].capacity = 2;
    OpponentLayout opp;
    opp.attackWaitingTimeOffset = 100.0f;
    layout.opponents.push_back(opp);
    LevelLayout next = layout;
    next.name = "Next";
    return {layout, next};
}

/// Whether `wanted` appears within `events` in this order.
bool IsInOrder(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
    auto at = events.begin();
    for (const std::string& w : wanted) {
        at = std::find(at, events.end(), w);
        if (at == events.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

TEST_F(OutcomeTest, TheBallThatClearsTheLastBoxWinsTheRace) {
    Load(RouteOfOneBox());
    gameManager().StartGame();
    Press({500, 300, 0});  // a ball readied in the hand, gravity off
    Rigidbody& inHand = currentBall();
    ASSERT_FALSE(inHand.UsesGravity());

    DropBallInto(0, 0, {-0.4f, 0.0f, 0.0f});
    EXPECT_FALSE(gameManager().isGameFinished) << "a ball that does not complete the route decides nothing";
    EXPECT_EQ(CountEvents("sound", "Victory"), 0);

    const Vec3 standsAt = player().Object().Position();
    ClearEvents();
    DropBallInto(0, 0, {0.4f, 0.0f, 0.0f});
    // The same contact report: collection, then the victory's sound steps in their order.
    EXPECT_TRUE(IsInOrder(EventNames(), {"haptic:mediumImpact", "sound:Point", "soundStop:PlainTheme", "haptic:success",
                                         "sound:Victory", "sound:ScreenTheme"}))
        << ::testing::PrintToString(EventNames());
    GameManager& manager = gameManager();
    EXPECT_TRUE(player().isWon);
    EXPECT_TRUE(manager.isPlayerWon);
    EXPECT_FALSE(manager.isPlayerFailed);
    EXPECT_TRUE(manager.isGameFinished);

    // Counters through the score: the next level, and the diamonds earned (10 + 20).
    EXPECT_EQ(store.GetInt("LevelCount"), 2);
    EXPECT_EQ(store.GetInt("UI_LevelCount"), 2);
    EXPECT_EQ(store.GetInt("DiamondCount"), 30);

    // The won sequence started with the flag already set: the game screen goes at once.
    EXPECT_FALSE(ui().gameScreen->IsActiveSelf());
    EXPECT_FALSE(ui().rankingTablePanel->IsActiveSelf());

    // Poses: the opponent fails; the player wins, turned to face away from its boxes.
    EXPECT_TRUE(opponentAnimator(0).GetBool("isFailed"));
    EXPECT_FALSE(opponentAnimator(0).GetBool("isWon"));
    EXPECT_FALSE(animator().GetBool("isReady"));
    EXPECT_FALSE(animator().GetBool("isThrown"));
    EXPECT_TRUE(animator().GetBool("isWon"));
    EXPECT_FALSE(animator().GetBool("isFailed"));
    EXPECT_TRUE(player().Object().Rotation().IsSameRotation(Quat::Euler(0.0f, 180.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(player().Object().Position() == standsAt) << "the winner stays where it is";

    // Confetti 3.5 above the character, for 5 s.
    ASSERT_EQ(CountAlive("ConfettiEffect"), 1);
    EXPECT_TRUE(Find("ConfettiEffect")->Position() == (standsAt + Vec3{0.0f, 3.5f, 0.0f}));

    // The ball in hand is sent off once with (250, 250, 250): 5 units/s each way after a step.
    Frame();
    EXPECT_TRUE(Near(inHand.Velocity(), {5.0f, 5.0f, 5.0f}, 1e-3f));
    Frame();
    EXPECT_TRUE(Near(inHand.Velocity(), {5.0f, 5.0f, 5.0f}, 1e-3f)) << "added once, not every frame";

    RunSeconds(1.96f);
    EXPECT_TRUE(ui().rankingTablePanel->IsActiveSelf()) << "the ranking table 2 s after the win";
    RunSeconds(2.8f);
    EXPECT_EQ(CountAlive("ConfettiEffect"), 1);
    RunSeconds(0.24f);  // within a frame of the 5 s
    EXPECT_EQ(CountAlive("ConfettiEffect"), 0);
    EXPECT_TRUE(player().Object().Position() == standsAt);
}

TEST_F(OutcomeTest, CompletingTheRouteAfterTheRaceIsOverCountsTheBallButDecidesNothing) {
    Load(RouteOfOneBox());
    gameManager().StartGame();
    DropBallInto(0, 0, {-0.4f, 0.0f, 0.0f});
    player().SetFailCase();  // caught, say, before the last ball lands
    ASSERT_TRUE(gameManager().isGameFinished);
    ASSERT_TRUE(gameManager().isPlayerFailed);
    ClearEvents();

    DropBallInto(0, 0, {0.4f, 0.0f, 0.0f});
    EXPECT_TRUE(player().isWon) << "the ball is still counted";
    EXPECT_EQ(score().currentDiamondCounter, 30);
    EXPECT_FALSE(gameManager().isPlayerWon);
    EXPECT_EQ(CountEvents("sound", "Victory"), 0);
    EXPECT_EQ(CountEvents("haptic", "success"), 0);
    EXPECT_EQ(store.GetInt("LevelCount"), 1) << "no level won";
    EXPECT_EQ(store.GetInt("DiamondCount"), 0) << "no diamonds stored";
    EXPECT_EQ(CountAlive("ConfettiEffect"), 0);
    EXPECT_FALSE(animator().GetBool("isWon"));
    EXPECT_TRUE(animator().GetBool("isFailed"));
    EXPECT_FALSE(opponentAnimator(0).GetBool("isFailed")) << "the opponents are not put in their fail pose";
    RunSeconds(2.1f);
    EXPECT_TRUE(ui().failScreen->IsActiveSelf());
    EXPECT_FALSE(ui().rankingTablePanel->IsActiveSelf());
}

TEST_F(OutcomeTest, TheWaterLevelIsWonWhenTheStackReachesTheFirstBoxsCapacity) {
    std::vector<LevelLayout> levels = RouteOfOneBox();
    levels[0].type = LevelType::Type_2;
    levels[0].boxes[0].capacity = 3;
    Load(levels);
    gameManager().StartGame();
    for (int i = 0; i < 2; ++i) {
        DropBallInto(0, 0, {0.45f * static_cast<float>(i), 0.0f, 0.0f});
        EXPECT_FALSE(gameManager().isGameFinished) << "after " << i + 1;
    }
    DropBallInto(0, 0, {-0.45f, 0.0f, 0.0f});
    EXPECT_TRUE(gameManager().isPlayerWon);
    EXPECT_TRUE(opponentAnimator(0).GetBool("isFailed"));
    EXPECT_EQ(store.GetInt("LevelCount"), 2);
    EXPECT_EQ(CountAlive("Box0"), 1) << "the box is not cleared in water levels";
}

}  // namespace
}  // namespace tt::test
