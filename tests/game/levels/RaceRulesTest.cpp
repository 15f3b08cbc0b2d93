// The rules around the race: who won (from the victory that decided it, whatever finishes
// later), opponents left out or held back, and what a tap does before play and after the race.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/levels/GameManager.h"
#include "game/levels/RaceRules.h"
#include "game/opponents/AIController.h"
#include "game/player/PlayerController.h"
#include "game/screens/UIManager.h"
#include "platform/core/Scene.h"

namespace tt::test {
namespace {

/// Two opponents that only drop their balls, on one-ball routes like the player's.
LevelLayout ThreeRacers() {
    LevelLayout layout;
    layout.boxes[0].capacity = 1;
    for (int k = 0; k < 2; ++k) {
        OpponentLayout opp;
        opp.laneX = 6.0f * static_cast<float>(k + 1);
        opp.attackWaitingTimeOffset = 100.0f;
        opp.boxes = layout.boxes;
        layout.opponents.push_back(opp);
    }
    return layout;
}

struct WinnerCase {
    const char* name;
    std::vector<int> finishers;  ///< owner indices, in the order their routes are completed
    int winner;
};

void PrintTo(const WinnerCase& c, std::ostream* out) { *out << c.name; }

class RaceWinnerTest : public GameFixture, public ::testing::WithParamInterface<WinnerCase> {};

TEST_P(RaceWinnerTest, TheFirstVictoryDecidesAndLaterFinishesChangeNothing) {
    Play(ThreeRacers());
    EXPECT_EQ(RaceWinner(scene()), -1) << "nobody before the race is decided";
    for (int owner : GetParam().finishers) {
        DropBallIntoRacerBox(owner, 0);
        Frame();
    }
    EXPECT_EQ(RaceWinner(scene()), GetParam().winner);
}

INSTANTIATE_TEST_SUITE_P(Races, RaceWinnerTest,
                         ::testing::Values(WinnerCase{"ThePlayer", {0}, 0}, WinnerCase{"TheSecondOpponent", {2}, 2},
                                           // The race is over at the first; a ball still counted later completes a
                                           // route but wins nothing.
                                           WinnerCase{"TheFirstOpponentBeforeThePlayer", {1, 0}, 1},
                                           WinnerCase{"ThePlayerBeforeAnOpponent", {0, 2}, 0},
                                           WinnerCase{"NobodyYet", {}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

using RaceRules = GameFixture;

TEST_F(RaceRules, ThePlayerTakenByTheSharkLosesWithNoWinner) {
    Play(ThreeRacers());
    player().SetFailCase();
    EXPECT_TRUE(gameManager().isGameFinished);
    EXPECT_EQ(RaceWinner(scene()), -1);
}

TEST_F(RaceRules, RemovedOpponentsLeaveNothingBehind) {
    Load(ThreeRacers());
    const ObjectRef box(opponentBoxObject(0, 0));
    const ObjectRef column(opponentObstacle(1, 0, 0));
    const ObjectRef character(opponentCharacter(1));
    RemoveOpponents(scene());
    EXPECT_TRUE(level().opponents.empty());
    Frame();
    EXPECT_FALSE(box);
    EXPECT_FALSE(column);
    EXPECT_FALSE(character);
}

TEST_F(RaceRules, HeldOpponentsStayListedButNeverAct) {
    LevelLayout layout = ThreeRacers();
    for (OpponentLayout& opp : layout.opponents) {
        opp.attackWaitingTimeOffset = 0.6f;
    }
    Load(layout);
    HoldOpponentsBut(scene(), 1);
    gameManager().StartGame();
    RunSeconds(2.0f);
    ASSERT_EQ(level().opponents.size(), 2u);
    EXPECT_FALSE(opponentCharacter(0).IsActiveSelf());
    EXPECT_TRUE(opponentCharacter(1).IsActiveSelf());
    EXPECT_FALSE(opponentAnimator(0).GetBool("isReady")) << "the held one never aimed";
    EXPECT_TRUE(opponentAnimator(1).GetBool("isReady") || opponentAnimator(1).GetBool("isThrowingFinished"));
}

}  // namespace
}  // namespace tt::test
