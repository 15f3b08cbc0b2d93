// Box to box, for the player and an opponent alike: a box is cleared at exactly its capacity,
// the character drops into the water, swims at its running speed to 5 in front of the next box,
// may throw again, climbs back up at 10 units per second; balls already lying in the next box
// count; the obstacles left behind go as it passes them. In water levels every ball raises the
// stack instead. The player also keeps a combo across boxes, and only an opponent ends its throw
// pose when it sets off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "game/GameFixture.h"
#include "game/player/CharacterCore.h"
#include "game/player/PlayerController.h"
#include "game/score/Score.h"
#include "platform/core/Animator.h"

namespace tt::test {
namespace {

constexpr int owners[] = {0, 1};

/// Two boxes for the character of `owner`: the first at z 5, the second at z 20 with its own
/// throw force.
LevelLayout TwoBoxes(int owner, int firstCapacity, int secondCapacity, int lyingInSecond = 0) {
    std::vector<BoxLayout> boxes{BoxLayout{}, BoxLayout{}};
    boxes[0].capacity = firstCapacity;
    boxes[1].capacity = secondCapacity;
    boxes[1].z = 20.0f;
    boxes[1].throwForce = 700.0f;
    boxes[1].ballsLying = lyingInSecond;
    return WithRoute(owner, boxes);
}

/// Spreads the balls of one box a little so that they do not land on each other.
Vec3 Spot(int i) { return {0.45f * static_cast<float>(i % 3 - 1), 0.0f, 0.45f * static_cast<float>((i / 3) % 3 - 1)}; }

class CapacityTest : public GameFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(CapacityTest, TheBoxIsClearedByTheBallThatReachesItsCapacityAndNotBefore) {
    const auto [owner, capacity] = GetParam();
    Play(TwoBoxes(owner, capacity, 3));
    CharacterCore& c = racer(owner);
    const ObjectRef first(racerBoxObject(owner, 0));
    const Vec3 boxAt = racerBoxObject(owner, 0).Position();
    const Vec3 start = racerObject(owner).Position();
    for (int i = 1; i < capacity; ++i) {
        DropBallIntoRacerBox(owner, 0, Spot(i));
        Frame();
        EXPECT_TRUE(first) << "standing after " << i << " of " << capacity;
        EXPECT_EQ(c.ballCount, i);
        EXPECT_EQ(c.currentBoxIndex, 0);
    }
    DropBallIntoRacerBox(owner, 0, Spot(capacity));
    // In the frame of the collection: the move has begun, the box goes at its end.
    EXPECT_EQ(c.currentBoxIndex, 1);
    EXPECT_EQ(c.currentBox, &racerBox(owner, 1));
    EXPECT_EQ(c.previousBox, &racerBox(owner, 0));
    EXPECT_EQ(c.throwForce, 700.0f);
    EXPECT_FALSE(c.canBallThrown);
    EXPECT_TRUE(c.moveToNextBox);
    EXPECT_TRUE(racerAnimator(owner).GetBool("isSwimming"));
    if (owner == 0) {
        EXPECT_TRUE(player().isSwimming);
    }
    EXPECT_EQ(c.ballCount, 0);
    EXPECT_FALSE(c.isWon);
    EXPECT_FALSE(first) << "destroyed with its balls at the end of the frame";
    EXPECT_EQ(CountAlive("BoxClearEffect"), 2);
    int atBox = 0;
    int above = 0;
    scene().ForEachObject([&](SceneObject& o) {
        if (o.name == "BoxClearEffect") {
            atBox += o.Position() == boxAt ? 1 : 0;
            above += o.Position() == (boxAt + Vec3{0.0f, 2.5f, 0.0f}) ? 1 : 0;
        }
    });
    EXPECT_EQ(atBox, 1);
    EXPECT_EQ(above, 1);
    EXPECT_TRUE(c.nextBoxThrowPos == (Vec3{start.x, start.y - 2.5f, 15.0f}));
}

INSTANTIATE_TEST_SUITE_P(Capacities, CapacityTest,
                         ::testing::Combine(::testing::ValuesIn(owners), ::testing::Values(1, 2, 3)), [](const auto& info) {
                             return RacerName(std::get<0>(info.param)) + "Capacity" +
                                    std::to_string(std::get<1>(info.param));
                         });

class ProgressionTest : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ProgressionTest, TheSwimTakesThreeSecondsAtFiveAndTheClimbAQuarterSecond) {
    const int owner = GetParam();
    LevelLayout layout = TwoBoxes(owner, 1, 3);
    layout.characterPosition = {0.0f, 1.0f, 0.0f};
    RunningSpeedOf(layout, owner) = 5.0f;
    Play(layout);
    CharacterCore& c = racer(owner);
    SceneObject& self = racerObject(owner);
    Animator& anim = racerAnimator(owner);
    const Vec3 start = self.Position();
    anim.SetBool("isReady", true);
    anim.SetBool("isThrown", true);
    DropBallIntoRacerBox(owner, 0);
    EXPECT_TRUE(self.Position() == (start - Vec3{0.0f, 2.5f, 0.0f})) << "drops into the water at once";
    // Only an opponent ends its throw pose as it sets off.
    const bool isPoseEnded = owner != 0;
    EXPECT_EQ(anim.GetBool("isThrowingFinished"), isPoseEnded);
    EXPECT_EQ(anim.GetBool("isReady"), !isPoseEnded);
    EXPECT_EQ(anim.GetBool("isThrown"), !isPoseEnded);

    // Swimming level at 5 units per second: 0.1 per frame of 0.02 s.
    int frames = 0;
    while (!c.canBallThrown && frames < 200) {
        Frame();
        ++frames;
        if (frames == 75) {
            EXPECT_TRUE(Near(self.Position(), start + Vec3{0.0f, -2.5f, 7.5f}, 1e-3f)) << "half way after 1.5 s";
            EXPECT_TRUE(anim.GetBool("isSwimming"));
        }
    }
    EXPECT_LE(std::abs(frames - 150), 1) << "3 s of swimming, took " << frames << " frames";
    EXPECT_TRUE(self.Position() == (start + Vec3{0.0f, -2.5f, 15.0f}));
    EXPECT_FALSE(c.moveToNextBox);
    EXPECT_FALSE(anim.GetBool("isSwimming"));
    if (owner == 0) {
        EXPECT_FALSE(player().isSwimming);
    }
    EXPECT_TRUE(c.hasReachedToNextBox) << "the climb is still to come";
    EXPECT_TRUE(c.nextBoxThrowPos == (start + Vec3{0.0f, 0.0f, 15.0f}));

    // Climbing 2.5 at 10 units per second: 0.2 per frame, done in the 13th.
    int climb = 0;
    while (c.hasReachedToNextBox && climb < 50) {
        Frame();
        ++climb;
        if (climb == 5) {
            EXPECT_TRUE(Near(self.Position(), start + Vec3{0.0f, -1.5f, 15.0f}, 1e-4f)) << "1 unit up after 5 frames";
        }
    }
    EXPECT_EQ(climb, 13) << "0.25 s of climbing";
    EXPECT_TRUE(self.Position() == (start + Vec3{0.0f, 0.0f, 15.0f}));
    EXPECT_TRUE(c.canBallThrown);
    Frames(10);
    EXPECT_TRUE(self.Position() == (start + Vec3{0.0f, 0.0f, 15.0f})) << "stays put at the next box";
}

TEST_P(ProgressionTest, EachCharacterSwimsAtItsOwnSpeed) {
    const int owner = GetParam();
    LevelLayout layout = TwoBoxes(owner, 1, 3);
    RunningSpeedOf(layout, owner) = 7.5f;
    Play(layout);
    DropBallIntoRacerBox(owner, 0);
    // 15 units at 7.5 per second: 2 s.
    int frames = 0;
    while (!racer(owner).canBallThrown && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_LE(std::abs(frames - 100), 1) << frames << " frames of swimming";
}

struct LyingCase {
    const char* name;
    int lying;
    int capacity;
    int clearedBy;  // further balls that clear the box; 0 when they never do
};

class LyingBallsTest : public GameFixture, public ::testing::WithParamInterface<std::tuple<int, LyingCase>> {};

TEST_P(LyingBallsTest, BallsAlreadyInTheNextBoxCountTowardItsCapacity) {
    const auto& [owner, c] = GetParam();
    Play(TwoBoxes(owner, 1, c.capacity, c.lying));
    DropBallIntoRacerBox(owner, 0);
    EXPECT_EQ(racer(owner).ballCount, c.lying) << "counted on moving on";
    const ObjectRef second(racerBoxObject(owner, 1));
    const int tries = c.clearedBy > 0 ? c.clearedBy : 3;
    for (int i = 0; i < tries; ++i) {
        DropBallIntoRacerBox(owner, 1, Spot(i));
        Frame();
        const bool isLast = i + 1 == c.clearedBy;
        EXPECT_EQ(static_cast<bool>(second), !isLast) << "after " << i + 1 << " more";
        EXPECT_EQ(racer(owner).isWon, isLast);
    }
}

const LyingCase lyingCases[] = {
    {"NoneLying", 0, 3, 3},
    // Two lie in a box of three: one more clears it.
    {"TwoOfThree", 2, 3, 1},
    // Full already: the count passes its capacity and never equals it again.
    {"FullAlready", 3, 3, 0},
    {"OverFull", 4, 3, 0},
};

INSTANTIATE_TEST_SUITE_P(Lying, LyingBallsTest,
                         ::testing::Combine(::testing::ValuesIn(owners), ::testing::ValuesIn(lyingCases)),
                         [](const auto& info) { return RacerName(std::get<0>(info.param)) + std::get<1>(info.param).name; });

TEST_P(ProgressionTest, ABallInALaterBoxCountsNowAndAgainWhenThatBoxIsReached) {
    const int owner = GetParam();
    Play(TwoBoxes(owner, 3, 2));
    DropBallIntoRacerBox(owner, 1);
    EXPECT_EQ(racer(owner).ballCount, 1) << "toward the current box";
    EXPECT_EQ(racerBoxObject(owner, 1).FindChild("BallParent")->ChildCount(), 1u);
    DropBallIntoRacerBox(owner, 0, Spot(0));
    DropBallIntoRacerBox(owner, 0, Spot(2));
    EXPECT_EQ(racer(owner).currentBoxIndex, 1);
    EXPECT_EQ(racer(owner).ballCount, 1) << "the ball lying in the second box counts again";
    DropBallIntoRacerBox(owner, 1, Spot(2));
    EXPECT_TRUE(racer(owner).isWon);
}

TEST_P(ProgressionTest, TheObstaclesLeftBehindGoAsTheCharacterPassesThem) {
    const int owner = GetParam();
    Play(TwoBoxes(owner, 1, 3));
    DropBallIntoRacerBox(owner, 0);
    std::vector<ObjectRef> column;
    for (int i = 0; i < 3; ++i) {
        column.emplace_back(racerObstacle(owner, 0, i));
    }
    const ObjectRef nextColumn(racerObstacle(owner, 1, 0));
    SceneObject& self = racerObject(owner);
    int frames = 0;
    while (self.localPosition.z <= 5.0f && frames < 100) {
        for (const ObjectRef& o : column) {
            EXPECT_TRUE(o) << "gone before the character passed it, at z " << self.localPosition.z;
        }
        Frame();
        ++frames;
    }
    ASSERT_GT(self.localPosition.z, 5.0f);
    for (const ObjectRef& o : column) {
        EXPECT_FALSE(o) << "still standing behind the character";
    }
    EXPECT_TRUE(nextColumn) << "the next box's column stays";
}

TEST_P(ProgressionTest, InAWaterLevelEachBallRaisesTheStackAndTheFirstBoxsCapacityWins) {
    const int owner = GetParam();
    LevelLayout layout = TwoBoxes(owner, 6, 1);  // only the first box matters in water levels
    layout.type = LevelType::Type_2;
    StackForcesOf(layout, owner) = {10.0f, 11.0f, 12.0f, 13.0f, 14.0f};
    Play(layout);
    CharacterCore& c = racer(owner);
    SceneObject& self = racerObject(owner);
    const Vec3 start = self.Position();
    SceneObject& block = racerStackBlock(owner);
    const Vec3 blockAt = block.Position();
    const Vec3 boxAt = racerBoxObject(owner, 0).Position();
    const float forces[] = {10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 14.0f};
    for (int i = 1; i <= 6; ++i) {
        DropBallIntoRacerBox(owner, 0, Spot(i));
        EXPECT_EQ(c.ballCount, i);
        EXPECT_EQ(c.throwForce, forces[i - 1]) << "after rise " << i << ", the sixth on keeps the fifth force";
        EXPECT_TRUE(self.Position() == (start + Vec3{0.0f, static_cast<float>(i), 0.0f})) << "after rise " << i;
        EXPECT_EQ(c.isWon, i == 6);
        // The race ends with the sixth: won by the player, lost to the opponent.
        EXPECT_EQ(gameManager().isGameFinished, i == 6) << "after rise " << i;
        EXPECT_EQ(owner == 0 ? gameManager().isPlayerWon : gameManager().isPlayerFailed, i == 6);
    }
    EXPECT_EQ(player().comboCount, owner == 0 ? 6 : 0) << "only the player keeps a combo";
    EXPECT_TRUE(racerBoxObject(owner, 0).Position() == boxAt) << "the box stays in water levels";
    EXPECT_EQ(racerBoxObject(owner, 0).FindChild("BallParent")->ChildCount(), 6u);
    EXPECT_EQ(c.currentBoxIndex, 0);

    // Six copies one unit apart above the block, which stays where it is.
    SceneObject& stack = *block.Parent();
    ASSERT_EQ(stack.ChildCount(), 7u) << "the block and six copies";
    for (std::size_t i = 1; i < stack.ChildCount(); ++i) {
        EXPECT_TRUE(stack.Child(i).Position() == (blockAt + Vec3{0.0f, static_cast<float>(i), 0.0f})) << "copy " << i;
    }
    EXPECT_TRUE(block.Position() == blockAt);
}

INSTANTIATE_TEST_SUITE_P(Characters, ProgressionTest, ::testing::ValuesIn(owners),
                         [](const auto& info) { return RacerName(info.param); });

using ComboTest = GameFixture;

TEST_F(ComboTest, TheComboRunsAcrossBoxesAndPaysEachBallItsCount) {
    Play(TwoBoxes(0, 2, 4));
    for (int i = 0; i < 2; ++i) {
        DropBallInto(0, 0, Spot(i * 2));
    }
    ASSERT_EQ(player().currentBoxIndex, 1);
    for (int i = 0; i < 3; ++i) {
        DropBallInto(1, 0, Spot(i * 2));
    }
    EXPECT_EQ(player().comboCount, 5);
    EXPECT_EQ(score().currentDiamondCounter, 10 + 20 + 30 + 40 + 50);
    EXPECT_FALSE(player().isWon);
}

}  // namespace
}  // namespace tt::test
