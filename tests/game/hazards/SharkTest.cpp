// The shark of water levels: choice of the lowest character, patrol, turning, the drag point,
// and whole attacks on the player and on other characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/GameFixture.h"
#include "game/hazards/Shark.h"
#include "game/hazards/SharkTestLevel.h"
#include "game/levels/LevelController.h"
#include "game/player/PlayerController.h"
#include "platform/core/Animator.h"
#include "platform/core/Random.h"

namespace tt::test {
namespace {

using SharkTest = GameFixture;

Shark& SharkIn(const GameFixture& fixture) { return *fixture.Find("Shark")->GetComponent<Shark>(); }
Animator& SharkAnimator(const GameFixture& fixture) { return *fixture.Find("Shark")->GetComponent<Animator>(); }

// --- Choosing the victim ------------------------------------------------------------------

struct LowestCase {
    const char* name;
    std::vector<float> heights;
    /// Indices that some random first candidate must produce (ties decided by the draw).
    std::set<int> mustOccur;
};

class GetLowestTest : public GameFixture, public ::testing::WithParamInterface<LowestCase> {};

TEST_P(GetLowestTest, TheLowestWinsAndTiesGoToTheRandomFirstCandidateOrElseTheEarliest) {
    const LowestCase& c = GetParam();
    Load(WaterLevel({}, {}));
    std::vector<ObjectRef> list;
    for (std::size_t i = 0; i < c.heights.size(); ++i) {
        SceneObject& object = scene().CreateObject("Candidate" + std::to_string(i));
        object.localPosition = {static_cast<float>(i), c.heights[i], 0.0f};
        list.push_back(ObjectRef(object));
    }
    float lowest = c.heights[0];
    for (float h : c.heights) {
        lowest = std::min(lowest, h);
    }
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine.random.Seed(seed);
        Random draw = engine.random;
        const int first = draw.Range(0, static_cast<int>(c.heights.size()));
        int expected = first;
        if (c.heights[static_cast<std::size_t>(first)] != lowest) {
            expected = 0;
            while (c.heights[static_cast<std::size_t>(expected)] != lowest) {
                ++expected;
            }
        }
        const SceneObject* chosen = SharkIn(*this).GetLowest(list).Get();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen, list[static_cast<std::size_t>(expected)].Get())
            << "seed " << seed << ", first candidate " << first;
        seen.insert(static_cast<int>(chosen->localPosition.x));
    }
    for (int index : c.mustOccur) {
        EXPECT_TRUE(seen.count(index) == 1) << "candidate " << index << " never chosen";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heights, GetLowestTest,
    ::testing::Values(LowestCase{"One", {2.0f}, {0}}, LowestCase{"LowestFirst", {1.0f, 2.0f, 3.0f}, {0}},
                      LowestCase{"LowestLast", {3.0f, 2.0f, 1.0f}, {2}},
                      // Tie of the last two: candidate 0 loses to the earlier of them, 1 or 2 keeps itself.
                      LowestCase{"TieBehindAHigherOne", {2.0f, 1.0f, 1.0f}, {1, 2}},
                      LowestCase{"AllLevel", {1.0f, 1.0f, 1.0f}, {0, 1, 2}},
                      LowestCase{"TieWithAGap", {1.0f, 3.0f, 1.0f, 2.0f}, {0, 2}}),
    [](const ::testing::TestParamInfo<LowestCase>& info) { return info.param.name; });

TEST_F(SharkTest, AnEmptyListHasNoLowest) {
    Load(WaterLevel({}, {}));
    EXPECT_FALSE(SharkIn(*this).GetLowest({}));
}

// --- Geometry -----------------------------------------------------------------------------

struct DragCase {
    const char* name;
    Vec3 initial;
    Vec3 target;
    Vec3 expected;
};

class DragPointTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragPointTest, TheDragPointFollowsTheSignsOfTheSharksStart) {
    const DragCase& c = GetParam();
    EXPECT_TRUE(Shark::DragPoint(c.initial, c.target).IsIdentical(c.expected)) << Shark::DragPoint(c.initial, c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DragPointTest,
    ::testing::Values(
        // Victim between the start and the origin: the start mirrored through the victim.
        DragCase{"PositiveXPositiveZ", {3.0f, 0.0f, 8.0f}, {1.0f, 1.0f, 2.0f}, {-1.0f, -2.5f, -4.0f}},
        DragCase{"NegativeXNegativeZ", {-3.0f, 0.0f, -8.0f}, {-1.0f, 1.0f, -2.0f}, {1.0f, -2.5f, 4.0f}},
        // x = 0 counts as non-negative (goes towards -x), z = 0 as non-positive (goes towards +z).
        DragCase{"ZeroXZeroZ", {0.0f, 5.0f, 0.0f}, {2.0f, 0.0f, 3.0f}, {-4.0f, -2.5f, 6.0f}},
        DragCase{"ZeroXZeroZVictimOnTheOtherSide", {0.0f, 5.0f, 0.0f}, {-2.0f, 0.0f, -3.0f}, {-4.0f, -2.5f, 6.0f}},
        // Only distances count, so a victim further out is not mirrored.
        DragCase{"VictimFurtherOut", {4.0f, 0.0f, -1.0f}, {6.0f, 0.0f, -5.0f}, {0.0f, -2.5f, 7.0f}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

TEST_F(SharkTest, TheSharkTurnsOnlyAboutTheVerticalAxisAtItsTurnRate) {
    SharkLayout layout;
    layout.rotationSpeed = 1.0f;
    Load(WaterLevel({}, {}, layout));
    Frame();  // the frame time the turn reads
    Shark& shark = SharkIn(*this);
    SceneObject& body = shark.Object();
    const Vec3 at = body.Position();

    body.SetRotation(Quat::Identity());
    shark.Rotator(at + Vec3{10.0f, 7.0f, 0.0f}, 4.0f);  // 1 rad/s x 0.02 s x 4
    EXPECT_TRUE(Near(body.Forward(), {std::sin(0.08f), 0.0f, std::cos(0.08f)}, 1e-5f)) << body.Forward();
    EXPECT_TRUE(Near(body.Rotation().Up(), Vec3::Up(), 1e-5f)) << "no pitch or roll towards a point above";

    shark.Rotator(at + Vec3{10.0f, -7.0f, 0.0f}, 1000.0f);  // a turn big enough lands on the direction
    EXPECT_TRUE(Near(body.Forward(), Vec3::Right(), 1e-5f)) << body.Forward();

    shark.Rotator(at + Vec3{0.0f, -3.0f, 0.0f}, 4.0f);  // straight below: nothing to turn to
    EXPECT_TRUE(Near(body.Forward(), Vec3::Right(), 1e-5f)) << body.Forward();

    shark.Rotator(at + Vec3{-10.0f, 0.0f, 0.0f}, 4.0f);  // straight behind: still about the vertical
    EXPECT_NEAR(body.Forward().y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::acos(std::clamp(Dot(body.Forward(), Vec3::Right()), -1.0f, 1.0f)), 0.08f, 1e-4f);
    EXPECT_TRUE(Near(body.Rotation().Up(), Vec3::Up(), 1e-5f));
}

TEST_F(SharkTest, TheClosestPathPointWinsAndTiesGoToTheEarlierPoint) {
    SharkLayout layout;
    layout.path = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}};
    Load(WaterLevel({}, {}, layout));
    Shark& shark = SharkIn(*this);
    const struct {
        Vec3 at;
        int expected;
    } cases[] = {
        {{2.0f, 0.0f, 0.0f}, 0},  // halfway between 0 and 1
        {{2.5f, 0.0f, 0.0f}, 1},  {{-3.0f, 1.0f, 0.0f}, 2},
        {{0.0f, 10.0f, 0.0f}, 0},  // height counts: 0 is nearest, 1 and 2 tie behind it
        {{-2.0f, 0.0f, 0.0f}, 0},  // halfway between 0 and 2
    };
    for (const auto& c : cases) {
        shark.Object().SetPosition(c.at);
        EXPECT_EQ(shark.GetClosestPointIndex(), c.expected) << "shark at " << c.at;
    }
}

// --- Patrol -------------------------------------------------------------------------------

TEST_F(SharkTest, ThePatrolMovesOnOneFrameAfterArrivalFollowsTheWaterAndLoops) {
    SharkLayout layout;
    layout.position = {2.9f, -0.25f, 8.0f};  // 0.1 before point 0 at patrol depth (water at 1)
    layout.path = {{3.0f, 5.0f, 8.0f}, {3.0f, 0.0f, 9.0f}};
    layout.movementSpeed = 1.0f;
    layout.isOnce = true;
    Load(WaterLevel({}, {}, layout));  // before play: the shark swims all the same
    Shark& shark = SharkIn(*this);
    const Vec3 firstTarget{3.0f, 1.0f - 1.25f, 8.0f};

    ASSERT_TRUE(RunUntil([&] { return shark.Object().Position() == firstTarget; }, 20));
    EXPECT_EQ(shark.pointIndex, 0) << "the distance was measured before the arriving move";
    EXPECT_TRUE(shark.isOnce);
    Frame();
    EXPECT_EQ(shark.pointIndex, 1);
    EXPECT_FALSE(shark.isOnce) << "reaching a path point allows a new attack";

    // The water rises: the patrol keeps 1.25 under it.
    ocean().SetPosition({0.0f, 3.0f, 60.0f});
    ASSERT_TRUE(RunUntil([&] { return shark.pointIndex == 2; }, 400));
    EXPECT_TRUE(shark.Object().Position() == Vec3(3.0f, 3.0f - 1.25f, 9.0f)) << shark.Object().Position();

    // Past the last point: back to the first, without moving in that frame.
    const Vec3 before = shark.Object().Position();
    Frame();
    EXPECT_EQ(shark.pointIndex, 0);
    EXPECT_TRUE(shark.Object().Position().IsIdentical(before));
    Frame();
    EXPECT_FALSE(shark.Object().Position().IsIdentical(before));
}

// --- Attacks ------------------------------------------------------------------------------

TEST_F(SharkTest, CatchingThePlayerEndsTheRaceHidesTheCharacterAndTheSharkPatrolsOn) {
    Play(WaterLevel({0.05f, 20.0f}, {{0.0f, 2.0f, 60.0f}}));
    Shark& shark = SharkIn(*this);
    Animator& animator = SharkAnimator(*this);
    SceneObject& hero = player().Object();
    ASSERT_EQ(shark.targets.size(), 1u);
    ASSERT_EQ(shark.targets[0].Get(), &hero);

    // The player stands more than 0.6 under the rising water long before the step ends:
    // without a target the shark only patrols.
    int deepFrames = 0;
    for (int i = 0; i < 100 && !level().hasReached; ++i) {
        EXPECT_FALSE(shark.isAttacked);
        deepFrames += hero.Position().y < ocean().Position().y - 0.6f ? 1 : 0;
        Frame();
    }
    ASSERT_TRUE(level().hasReached);
    EXPECT_GT(deepFrames, 10);
    EXPECT_EQ(shark.currentTarget.Get(), &hero);

    // Rush: the flag is on until the victim is reached; the log names the one too deep.
    ASSERT_TRUE(RunUntil([&] { return shark.isAttacked; }, 3));
    Frame();
    EXPECT_TRUE(animator.GetBool("isAttacked"));
    ASSERT_TRUE(RunUntil([&] { return shark.isReachedToTarget; }));
    EXPECT_EQ(CountEvents("log", "ggCharacter0"), 1);
    EXPECT_EQ(CountEvents("sound", "Scream"), 1);
    EXPECT_TRUE(animator.GetBool("isAttacked"));
    EXPECT_TRUE(Near(shark.tempTargetPos, {0.0f, 1.0f, 0.0f}, 1e-6f));
    EXPECT_TRUE(shark.Object().Position() == shark.tempTargetPos + Vec3(0.0f, 0.3f, 0.0f));
    EXPECT_FALSE(gameManager().isGameFinished);

    // Drag: down to the drag point, then the player fails and the character goes.
    ASSERT_TRUE(RunUntil([&] { return !shark.isReachedToTarget; }));
    const Vec3 dragPoint = Shark::DragPoint(shark.tempInitialPos, shark.tempTargetPos);
    EXPECT_TRUE(shark.Object().Position() == dragPoint);
    EXPECT_TRUE(shark.newTargetPos.IsIdentical(dragPoint));
    EXPECT_LT(hero.Position().y, 0.0f) << "dragged under with the shark";
    EXPECT_FALSE(shark.isAttacked);
    EXPECT_FALSE(shark.canAttack);
    EXPECT_TRUE(shark.targets.empty());
    EXPECT_FALSE(hero.IsActiveSelf());
    EXPECT_TRUE(gameManager().isPlayerFailed);
    EXPECT_TRUE(gameManager().isGameFinished);
    EXPECT_EQ(CountEvents("sound", "Defeat"), 1);
    const Vec3 p0{3.0f, 0.0f, 8.0f};
    const Vec3 p1{-3.0f, 0.0f, 8.0f};
    EXPECT_EQ(shark.pointIndex, Distance(p1, dragPoint) < Distance(p0, dragPoint) ? 1 : 0);

    // Patrol again, 1.25 under the water, with the flag off from the first frame.
    Frame();
    EXPECT_FALSE(animator.GetBool("isAttacked"));
    const Vec3 point = shark.pointIndex == 1 ? p1 : p0;
    EXPECT_TRUE(RunUntil([&] { return shark.Object().Position() == Vec3(point.x, 2.0f - 1.25f, point.z); }, 600));
    EXPECT_EQ(CountEvents("log", "ggCharacter0"), 1) << "no second attack on a caught player";
}

TEST_F(SharkTest, ACaughtOpponentLeavesTheTargetsAndIsNeverChosenAgain) {
    SharkLayout layout;
    layout.movementSpeed = 4.0f;
    layout.standIns = {{2.0f, 0.0f, 4.0f}};
    // Two steps to the same height: the second ends as it starts, at 10 s.
    Play(WaterLevel({0.05f, 10.0f, 40.0f}, {{0.0f, 2.0f, 60.0f}, {0.0f, 2.0f, 60.0f}}, layout));
    Shark& shark = SharkIn(*this);
    SceneObject& opponent = *Find("Opponent0");
    SceneObject& hero = player().Object();
    ASSERT_EQ(shark.targets.size(), 2u) << "the authored opponent, then the player";

    ASSERT_TRUE(RunUntil([&] { return level().hasReached; }, 100));
    EXPECT_EQ(shark.currentTarget.Get(), &opponent) << "the lowest character";
    ASSERT_TRUE(RunUntil([&] { return !opponent.IsActiveSelf(); }));
    // Both stood too deep; the first in the list started the attack.
    EXPECT_EQ(CountEvents("log", "ggOpponent0"), 1);
    EXPECT_EQ(CountEvents("log", "ggCharacter0"), 0);
    ASSERT_EQ(shark.targets.size(), 1u);
    EXPECT_EQ(shark.targets[0].Get(), &hero);
    EXPECT_TRUE(hero.IsActiveSelf());
    EXPECT_FALSE(gameManager().isGameFinished) << "a caught opponent does not end the race";
    EXPECT_FALSE(gameManager().isPlayerFailed);

    // The player stays too deep, but without a new target nothing happens until the next step.
    ASSERT_TRUE(RunUntil([&] { return !shark.isOnce; }, 400)) << "the shark reaches a path point";
    EXPECT_FALSE(shark.isAttacked);
    ASSERT_TRUE(RunUntil([&] { return shark.canAttack; }, 600));
    EXPECT_LT(opponent.Position().y, hero.Position().y) << "the caught opponent lies lower";
    EXPECT_EQ(shark.currentTarget.Get(), &hero);
    EXPECT_TRUE(RunUntil([&] { return gameManager().isPlayerFailed; }));
    EXPECT_FALSE(opponent.IsActiveSelf());
}

TEST_F(SharkTest, TheAttackGoesToTheChosenVictimWhoeverTriggeredIt) {
    SharkLayout layout;
    layout.standIns = {{2.0f, 0.8f, 4.0f}, {-2.0f, 1.2f, 4.0f}};
    // The water stops at 1.3: nobody stands more than 0.6 under it yet.
    Play(WaterLevel({0.05f, 40.0f}, {{0.0f, 1.3f, 60.0f}}, layout));
    Shark& shark = SharkIn(*this);
    SceneObject& chosen = *Find("Opponent0");
    SceneObject& hero = player().Object();
    ASSERT_TRUE(RunUntil([&] { return level().hasReached; }, 100));
    ASSERT_EQ(shark.currentTarget.Get(), &chosen);
    Frames(20);
    EXPECT_FALSE(shark.isAttacked);

    hero.SetPosition({0.0f, 0.5f, 0.0f});  // the player sinks: now the lowest and too deep
    Frame();
    EXPECT_TRUE(shark.isAttacked);
    EXPECT_EQ(CountEvents("log", "ggCharacter0"), 1);
    EXPECT_EQ(shark.currentTarget.Get(), &chosen);
    ASSERT_TRUE(RunUntil([&] { return !shark.isAttacked; }));
    EXPECT_FALSE(chosen.IsActiveSelf());
    EXPECT_TRUE(hero.IsActiveSelf());
    EXPECT_FALSE(gameManager().isPlayerFailed);
}

TEST_F(SharkTest, ATargetChosenDuringAnAttackTakesOverTheRestOfIt) {
    SharkLayout layout;
    layout.standIns = {{2.0f, 0.0f, 4.0f}, {-2.0f, 0.5f, 4.0f}};
    Play(WaterLevel({0.05f, 40.0f}, {{0.0f, 2.0f, 60.0f}}, layout));
    Shark& shark = SharkIn(*this);
    SceneObject& first = *Find("Opponent0");
    SceneObject& second = *Find("Opponent1");
    ASSERT_TRUE(RunUntil([&] { return shark.isAttacked; }, 100));
    ASSERT_EQ(shark.currentTarget.Get(), &first);
    Frames(3);
    ASSERT_FALSE(shark.isReachedToTarget);

    second.SetPosition({-2.0f, -1.0f, 4.0f});
    shark.SetTarget();
    EXPECT_EQ(shark.currentTarget.Get(), &second);
    EXPECT_TRUE(shark.tempInitialPos.IsIdentical(shark.Object().Position()));
    ASSERT_TRUE(RunUntil([&] { return !shark.isAttacked; }));
    EXPECT_FALSE(second.IsActiveSelf());
    EXPECT_TRUE(first.IsActiveSelf());
    EXPECT_EQ(shark.targets.size(), 2u);
    EXPECT_TRUE(Near(shark.tempTargetPos, {-2.0f, -1.0f, 4.0f}, 1e-6f));
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

TEST_F(SharkTest, AuthoringFaultsOfTheSharkAreReportedByField) {
    Load(WaterLevel({}, {}));
    Shark& shark = SharkIn(*this);
    const auto faults = [&] {
        ContentFaultReport report;
        shark.ValidateContent(report);
        std::vector<std::string> paths;
        for (const auto& fault : report.faults) {
            paths.push_back(fault.first);
        }
        return paths;
    };
    EXPECT_EQ(faults(), std::vector<std::string>{});

    shark.movementSpeed = 0.0f;
    shark.attackSpeed = -1.0f;
    shark.rotationSpeed = -1.0f;
    shark.animator = {};
    shark.pathPoints.push_back(ObjectRef());
    EXPECT_EQ(faults(),
              (std::vector<std::string>{"pathPoints/2", "movementSpeed", "attackSpeed", "rotationSpeed", "animator"}));
    shark.pathPoints.clear();
    EXPECT_EQ(faults().front(), "pathPoints");
}

}  // namespace
}  // namespace tt::test
