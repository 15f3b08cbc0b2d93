// The rising water of water levels: the timetable's windows, the rise itself, the notice and
// the shark's new target at the end of each step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/hazards/Shark.h"
#include "game/hazards/SharkTestLevel.h"
#include "game/levels/LevelController.h"
#include "game/player/PlayerController.h"

namespace tt::test {
namespace {

using RiseOceanTest = GameFixture;

constexpr Vec3 oceanStart{0.0f, 1.0f, 60.0f};

/// The water's timer after `frames` frames of the fixture, summed as the game sums it.
float TimerAfter(int frames) {
    float timer = 0.0f;
    for (int i = 0; i < frames; ++i) {
        timer += GameFixture::frameTime;
    }
    return timer;
}

float JustBelow(float value) { return std::nextafter(value, -1.0f); }

Shark& SharkIn(const GameFixture& fixture) { return *fixture.Find("Shark")->GetComponent<Shark>(); }

struct WindowCase {
    const char* name;
    std::vector<float> times;
    int startFrame;  ///< first frame (from 0) in which the first step runs; -1 for never
};

class RiseWindowTest : public GameFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RiseWindowTest, TheFirstStepStartsOnlyInsideItsWindow) {
    const WindowCase& c = GetParam();
    Play(WaterLevel(c.times, {{0.0f, 3.0f, 60.0f}}));
    constexpr int frames = 30;
    int firstRisingFrame = -1;
    for (int i = 0; i < frames; ++i) {
        Frame();
        if (firstRisingFrame < 0 && waterRisingText().IsActiveSelf()) {
            firstRisingFrame = i;
        }
    }
    EXPECT_EQ(firstRisingFrame, c.startFrame);
    // 1 unit per second from the start frame on, and the notice stays while the water moves.
    const float risen = c.startFrame < 0 ? 0.0f : static_cast<float>(frames - c.startFrame) * frameTime;
    EXPECT_TRUE(Near(ocean().Position(), oceanStart + Vec3{0.0f, risen, 0.0f}, 1e-4f));
    EXPECT_EQ(waterRisingText().IsActiveSelf(), c.startFrame >= 0);
    EXPECT_FALSE(level().hasReached);
    EXPECT_FALSE(SharkIn(*this).canAttack);
}

INSTANTIATE_TEST_SUITE_P(Timetables, RiseWindowTest,
                         ::testing::Values(
                             // No window at all: the water never rises.
                             WindowCase{"NoEntries", {}, -1}, WindowCase{"OneEntry", {0.05f}, -1},
                             // A timer equal to the start time is not past it; one frame later it is.
                             WindowCase{"TimerEqualToStartWaitsAFrame", {TimerAfter(5), 10.0f}, 5},
                             WindowCase{"TimerJustPastStart", {JustBelow(TimerAfter(5)), 10.0f}, 4},
                             // The window's end time itself still belongs to it.
                             WindowCase{"TimerEqualToEndStillStarts", {0.0f, TimerAfter(1)}, 0},
                             WindowCase{"TimerJustPastEndNeverStarts", {0.0f, JustBelow(TimerAfter(1))}, -1}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST_F(RiseOceanTest, AFrameThatJumpsOverTheWindowSkipsTheStepAndTheWaterStaysForGood) {
    Play(WaterLevel({0.5f, 0.8f, 5.0f}, {{0.0f, 2.0f, 60.0f}, {0.0f, 3.0f, 60.0f}}));
    engine.RunFrame(1.0f);  // the timer goes from 0 to 1, over (0.5, 0.8]
    bool wasShown = false;
    for (int i = 0; i < 300; ++i) {  // well past the second window's start
        Frame();
        wasShown |= waterRisingText().IsActiveSelf();
    }
    EXPECT_FALSE(wasShown);
    EXPECT_TRUE(ocean().Position().IsIdentical(oceanStart));
    EXPECT_FALSE(level().hasReached);
    EXPECT_FALSE(SharkIn(*this).canAttack);
}

TEST_F(RiseOceanTest, AStepToWhereTheWaterAlreadyIsEndsInTheFrameItStarts) {
    Play(WaterLevel({0.01f, 10.0f}, {oceanStart}));
    Shark& shark = SharkIn(*this);
    Frame();
    EXPECT_TRUE(level().hasReached);
    EXPECT_FALSE(waterRisingText().IsActiveSelf()) << "shown and hidden within the frame";
    EXPECT_TRUE(shark.canAttack);
    EXPECT_EQ(shark.currentTarget.Get(), &player().Object());

    // The only step is done: nothing starts again inside the rest of the window.
    shark.canAttack = false;
    Frames(100);
    EXPECT_FALSE(shark.canAttack);
    EXPECT_FALSE(waterRisingText().IsActiveSelf());
}

struct ChainCase {
    const char* name;
    std::vector<float> times;
    float finalHeight;
    int stepsEnded;
};

class RiseChainTest : public GameFixture, public ::testing::WithParamInterface<ChainCase> {};

// Step 0 starts at 0.12 s and takes 0.3 s, so it ends at about 0.42 s, past its own window.
TEST_P(RiseChainTest, AStepRunsPastItsWindowAndTheNextStartsOnlyIfItsWindowIsStillOpen) {
    const ChainCase& c = GetParam();
    // Targets below 1.6 keep the player (at 1) out of the shark's reach.
    const std::vector<Vec3> targets{{0.0f, 1.3f, 60.0f}, {0.0f, 1.5f, 60.0f}};
    Play(WaterLevel(c.times, targets));
    Shark& shark = SharkIn(*this);
    int stepsEnded = 0;
    bool wasShown = false;
    for (int i = 0; i < 200; ++i) {
        Frame();
        const bool isShown = waterRisingText().IsActiveSelf();
        if (wasShown && !isShown) {
            ++stepsEnded;
            EXPECT_TRUE(shark.canAttack) << "the shark gets a target at the end of step " << stepsEnded - 1;
            // Taken when the water arrived, before the shark's own move of this frame.
            EXPECT_LE(Distance(shark.tempInitialPos, shark.Object().Position()), shark.movementSpeed * frameTime + 1e-5f);
            EXPECT_TRUE(ocean().Position() == targets[static_cast<std::size_t>(stepsEnded - 1)]);
            shark.canAttack = false;
            if (stepsEnded == 1 && c.stepsEnded == 2) {
                Frame();
                EXPECT_TRUE(waterRisingText().IsActiveSelf()) << "the next step starts in the following frame";
                ++i;
            }
        }
        wasShown = waterRisingText().IsActiveSelf();
    }
    EXPECT_EQ(stepsEnded, c.stepsEnded);
    EXPECT_TRUE(Near(ocean().Position(), {0.0f, c.finalHeight, 60.0f}, 1e-6f));
    EXPECT_TRUE(level().hasReached);
}

INSTANTIATE_TEST_SUITE_P(Timetables, RiseChainTest,
                         ::testing::Values(ChainCase{"NextWindowStillOpen", {0.1f, 0.2f, 3.0f}, 1.5f, 2},
                                           ChainCase{"NextWindowAlreadyClosed", {0.1f, 0.2f, 0.3f}, 1.3f, 1}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

TEST_F(RiseOceanTest, TheWaterRisesOnlyDuringPlay) {
    Load(WaterLevel({TimerAfter(25), 100.0f}, {{0.0f, 3.0f, 60.0f}}));
    EXPECT_TRUE(ocean().IsActiveSelf()) << "shown from the start";
    Frames(100);  // two seconds before play: the timer does not count them
    EXPECT_TRUE(ocean().Position().IsIdentical(oceanStart));

    gameManager().StartGame();
    Frames(25);  // the timer reaches the start time, not past it
    EXPECT_TRUE(ocean().Position().IsIdentical(oceanStart));
    Frames(10);
    EXPECT_TRUE(Near(ocean().Position(), oceanStart + Vec3{0.0f, 10 * frameTime, 0.0f}, 1e-5f));

    gameManager().isGameFinished = true;
    const Vec3 stopped = ocean().Position();
    Frames(50);
    EXPECT_TRUE(ocean().Position().IsIdentical(stopped));
}

TEST_F(RiseOceanTest, OnlyWaterLevelsRaiseTheirWater) {
    LevelLayout layout = WaterLevel({0.0f, 100.0f}, {{0.0f, 3.0f, 60.0f}});
    layout.type = LevelType::Type_3;
    Play(layout);
    Frames(50);
    EXPECT_TRUE(ocean().Position().IsIdentical(oceanStart));
    EXPECT_FALSE(waterRisingText().IsActiveSelf());
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

std::vector<std::string> FaultPaths(const Component& component) {
    ContentFaultReport report;
    component.ValidateContent(report);
    std::vector<std::string> paths;
    for (const auto& fault : report.faults) {
        paths.push_back(fault.first);
    }
    return paths;
}

TEST_F(RiseOceanTest, AuthoringFaultsOfTheWaterAreReportedByField) {
    const struct {
        const char* name;
        std::vector<float> times;
        std::vector<Vec3> targets;
        bool hasShark;
        std::vector<std::string> faults;
    } cases[] = {
        {"sound", {1.0f, 5.0f, 9.0f}, {oceanStart, oceanStart}, true, {}},
        {"no timetable", {}, {}, true, {}},
        {"a window that is empty", {1.0f, 5.0f, 5.0f}, {oceanStart, oceanStart}, true, {"oceanrisingTimes/2"}},
        {"times going back", {4.0f, 2.0f}, {oceanStart}, true, {"oceanrisingTimes/1"}},
        {"a step without a target", {1.0f, 5.0f, 9.0f}, {oceanStart}, true, {"oceanTargetPositions"}},
        {"no shark", {1.0f, 5.0f}, {oceanStart}, false, {"levelType"}},
    };
    for (const auto& c : cases) {
        LevelLayout layout = WaterLevel(c.times, c.targets);
        if (!c.hasShark) {
            layout.buildExtra = nullptr;
        }
        Load(layout);
        EXPECT_EQ(FaultPaths(level()), c.faults) << c.name;
    }
}

}  // namespace
}  // namespace tt::test
