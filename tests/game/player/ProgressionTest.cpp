// Box to box: a box is cleared at exactly its capacity, the character drops into the water,
// swims at its running speed to 5 in front of the next box, may throw again, climbs back up;
// balls already lying in the next box count; the obstacles left behind go as it passes them;
// the combo runs across boxes. In water levels every ball raises the stack instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/GameFixture.h"
#include "game/levels/PlayerParent.h"
#include "game/player/PlayerController.h"
#include "game/score/Score.h"
#include "platform/core/Animator.h"

namespace tt::test {
namespace {

/// Two boxes: the first at z 5, the second at z 20 with its own throw force.
LevelSpec TwoBoxes(int firstCapacity, int secondCapacity, int lyingInSecond = 0) {
    LevelSpec layout;
    layout.boxes = {BoxSpec{}, BoxSpec{}};
    layout.boxes[0].capacity = firstCapacity;
    layout.boxes[1].capacity = secondCapacity;
    layout.boxes[1].z = 20.0f;
    layout.boxes[1].throwForce = 700.0f;
    layout.boxes[1].ballsLying = lyingInSecond;
    return layout;
}

/// Spreads the balls of one box a little so that they do not land on each other.
Vec3 Spot(int i) { return {0.45f * static_cast<float>(i % 3 - 1), 0.0f, 0.45f * static_cast<float>((i / 3) % 3 - 1)}; }

class CapacityTest : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(CapacityTest, TheBoxIsClearedByTheBallThatReachesItsCapacityAndNotBefore) {
    const int capacity = GetParam();
    Play(TwoBoxes(capacity, 3));
    const ObjectRef first(boxObject(0));
    const Vec3 boxAt = boxObject(0).Position();
    const Vec3 start = player().Object().Position();
    for (int i = 1; i < capacity; ++i) {
        DropBallInto(0, 0, Spot(i));
        Frame();
        EXPECT_TRUE(first) << "standing after " << i << " of " << capacity;
        EXPECT_EQ(player().ballCount, i);
        EXPECT_EQ(player().currentBoxIndex, 0);
    }
    DropBallInto(0, 0, Spot(capacity));
    // In the frame of the collection: the move has begun, the box goes at its end.
    PlayerController& p = player();
    EXPECT_EQ(p.currentBoxIndex, 1);
    EXPECT_EQ(p.currentBox, &box(1));
    EXPECT_EQ(p.previousBox, &box(0));
    EXPECT_EQ(p.throwForce, 700.0f);
    EXPECT_FALSE(p.canBallThrown);
    EXPECT_TRUE(p.moveToNextBox);
    EXPECT_TRUE(p.isSwimming);
    EXPECT_TRUE(animator().GetBool("isSwimming"));
    EXPECT_EQ(p.ballCount, 0);
    EXPECT_FALSE(p.isWon);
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
    EXPECT_TRUE(p.nextBoxThrowPos == (Vec3{start.x, start.y - 2.5f, 15.0f}));
}

INSTANTIATE_TEST_SUITE_P(Capacities, CapacityTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Capacity" + std::to_string(info.param); });

using ProgressionTest = GameFixture;

TEST_F(ProgressionTest, TheSwimTakesThreeSecondsAtFiveAndTheClimbAQuarterSecond) {
    LevelSpec layout = TwoBoxes(1, 3);
    layout.characterPosition = {0.0f, 1.0f, 0.0f};
    layout.runningSpeed = 5.0f;
    Play(layout);
    SceneObject& self = player().Object();
    DropBallInto(0);
    EXPECT_TRUE(self.Position() == (Vec3{0.0f, -1.5f, 0.0f})) << "drops into the water at once";

    // Swimming level at 5 units per second: 0.1 per frame of 0.02 s.
    int frames = 0;
    while (!player().canBallThrown && frames < 200) {
        Frame();
        ++frames;
        if (frames == 75) {
            EXPECT_TRUE(Near(self.Position(), {0.0f, -1.5f, 7.5f}, 1e-3f)) << "half way after 1.5 s";
            EXPECT_TRUE(player().isSwimming);
        }
    }
    EXPECT_LE(std::abs(frames - 150), 1) << "3 s of swimming, took " << frames << " frames";
    EXPECT_TRUE(self.Position() == (Vec3{0.0f, -1.5f, 15.0f}));
    EXPECT_FALSE(player().moveToNextBox);
    EXPECT_FALSE(player().isSwimming);
    EXPECT_FALSE(animator().GetBool("isSwimming"));
    EXPECT_TRUE(player().hasReachedToNextBox) << "the climb is still to come";
    EXPECT_TRUE(player().nextBoxThrowPos == (Vec3{0.0f, 1.0f, 15.0f}));

    // Climbing 2.5 at 10 units per second: 12.5 frames.
    int climb = 0;
    while (player().hasReachedToNextBox && climb < 50) {
        Frame();
        ++climb;
    }
    EXPECT_LE(std::abs(climb - 13), 1) << "0.25 s of climbing, took " << climb << " frames";
    EXPECT_TRUE(self.Position() == (Vec3{0.0f, 1.0f, 15.0f}));
    EXPECT_TRUE(player().canBallThrown);
    Frames(10);
    EXPECT_TRUE(self.Position() == (Vec3{0.0f, 1.0f, 15.0f})) << "stays put at the next box";
}

struct LyingCase {
    const char* name;
    int lying;
    int capacity;
    int clearedBy;  // further balls that clear the box; 0 when they never do
};

void PrintTo(const LyingCase& c, std::ostream* out) { *out << c.name; }

class LyingBallsTest : public GameFixture, public ::testing::WithParamInterface<LyingCase> {};

TEST_P(LyingBallsTest, BallsAlreadyInTheNextBoxCountTowardItsCapacity) {
    const LyingCase& c = GetParam();
    Play(TwoBoxes(1, c.capacity, c.lying));
    DropBallInto(0);
    EXPECT_EQ(player().ballCount, c.lying) << "counted on moving on";
    const ObjectRef second(boxObject(1));
    const int tries = c.clearedBy > 0 ? c.clearedBy : 3;
    for (int i = 0; i < tries; ++i) {
        DropBallInto(1, 0, Spot(i));
        Frame();
        const bool isLast = i + 1 == c.clearedBy;
        EXPECT_EQ(static_cast<bool>(second), !isLast) << "after " << i + 1 << " more";
        EXPECT_EQ(player().isWon, isLast);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lying, LyingBallsTest,
    ::testing::Values(LyingCase{"NoneLying", 0, 3, 3},
                      // Two lie in a box of three: one more clears it.
                      LyingCase{"TwoOfThree", 2, 3, 1},
                      // Full already: the count passes its capacity and never equals it again.
                      LyingCase{"FullAlready", 3, 3, 0},
                      LyingCase{"OverFull", 4, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressionTest, ABallInALaterBoxCountsNowAndAgainWhenThatBoxIsReached) {
    Play(TwoBoxes(3, 2));
    DropBallInto(1);
    EXPECT_EQ(player().ballCount, 1) << "toward the current box";
    EXPECT_EQ(ballParent(1).ChildCount(), 1u);
    DropBallInto(0, 0, Spot(0));
    DropBallInto(0, 0, Spot(2));
    EXPECT_EQ(player().currentBoxIndex, 1);
    EXPECT_EQ(player().ballCount, 1) << "the ball lying in the second box counts again";
    DropBallInto(1, 0, Spot(2));
    EXPECT_TRUE(player().isWon);
}

TEST_F(ProgressionTest, TheObstaclesLeftBehindGoAsTheCharacterPassesThem) {
    Play(TwoBoxes(1, 3));
    DropBallInto(0);
    std::vector<ObjectRef> column;
    for (int i = 0; i < 3; ++i) {
        column.emplace_back(obstacle(0, i));
    }
    SceneObject& self = player().Object();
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
    EXPECT_EQ(CountAlive("Box1_Obstacle0"), 1) << "the next box's column stays";
}

TEST_F(ProgressionTest, TheComboRunsAcrossBoxesAndPaysEachBallItsCount) {
    Play(TwoBoxes(2, 4));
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

TEST_F(ProgressionTest, InAWaterLevelEachBallRaisesTheStackAndTheFirstBoxsCapacityWins) {
    LevelSpec layout;
    layout.type = LevelType::Type_2;
    layout.boxes = {BoxSpec{}, BoxSpec{}};
    layout.boxes[0].capacity = 6;
    layout.boxes[1].capacity = 1;  // only the first box matters in water levels
    layout.boxes[1].z = 20.0f;
    layout.stackForces = {10.0f, 11.0f, 12.0f, 13.0f, 14.0f};
    Play(layout);
    SceneObject& self = player().Object();
    const Vec3 start = self.Position();
    const Vec3 blockAt = stackBlock().Position();
    const float forces[] = {10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 14.0f};
    for (int i = 1; i <= 6; ++i) {
        DropBallInto(0, 0, Spot(i));
        EXPECT_EQ(player().ballCount, i);
        EXPECT_EQ(player().comboCount, i);
        EXPECT_EQ(player().throwForce, forces[i - 1]) << "after rise " << i;
        EXPECT_TRUE(self.Position() == (start + Vec3{0.0f, static_cast<float>(i), 0.0f})) << "after rise " << i;
        EXPECT_EQ(player().isWon, i == 6);
        EXPECT_EQ(gameManager().isPlayerWon, i == 6);
    }
    EXPECT_TRUE(boxObject(0).Position() == (Vec3{0.0f, 3.5f, 5.0f})) << "the box stays in water levels";
    EXPECT_EQ(ballParent(0).ChildCount(), 6u);
    EXPECT_EQ(player().currentBoxIndex, 0);

    // Six copies one unit apart above the block, which stays where it is.
    std::vector<float> heights;
    scene().ForEachObject([&](SceneObject& o) {
        if (o.name == "StackBlock" && &o != &stackBlock()) {
            EXPECT_EQ(o.Parent(), stackBlock().Parent());
            EXPECT_FLOAT_EQ(o.Position().x, blockAt.x);
            EXPECT_FLOAT_EQ(o.Position().z, blockAt.z);
            heights.push_back(o.Position().y - blockAt.y);
        }
    });
    std::sort(heights.begin(), heights.end());
    ASSERT_EQ(heights.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(heights[static_cast<std::size_t>(i)], static_cast<float>(i + 1));
    }
    EXPECT_TRUE(stackBlock().Position() == blockAt);
}

}  // namespace
}  // namespace tt::test
