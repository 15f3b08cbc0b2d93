/*
 * Feeds made-up frame times to the look governor and checks which quality levels it passes
 * through, then checks the renderer options for each level and the parsing of the user's choice.
 * Time is simulated: the governor is handed intervals, so minutes of frames run without waiting.
 * Level lists begin with the starting level, so a list of one entry means that nothing changed.
 */
#include "platform/render/LookGovernor.h"

#include <gtest/gtest.h>

#include <vector>

namespace tt {
namespace {

constexpr double slow = 1.0 / 30.0;
constexpr double fast = 1.0 / 60.0;

/// A run of frames: `seconds` of `interval`, or, with `other`, intervals alternating between the two.
struct Stretch {
    // Both times are in seconds. {1.0, 1.0} is a single frame lasting one second, which is how the
    // cases write a pause.
    double interval;
    double seconds;
    double other = 0.0;
};

/// The levels the governor went through (its start first) over `stretches`.
std::vector<LookLevel> Levels(LookGovernor& governor, const std::vector<Stretch>& stretches) {
    // The governor is taken by reference and keeps its state, so a second call carries on where
    // the first ended; the restart test relies on this.
    std::vector<LookLevel> levels{governor.Level()};
    for (const Stretch& stretch : stretches) {
        bool isOther = false;
        for (double t = 0.0; t < stretch.seconds;) {
            // The first frame of a stretch uses `interval`, the next `other`, and so on; with
            // `other` at 0 the interval stays the same.
            const double interval = isOther && stretch.other > 0.0 ? stretch.other : stretch.interval;
            isOther = !isOther;
            t += interval;
            // A true result signals a change of level, so the list holds steps and not frames.
            if (governor.OnFrame(interval)) {
                levels.push_back(governor.Level());
            }
        }
    }
    return levels;
}

using L = LookLevel;

struct GovernorCase {
    const char* name;
    std::vector<Stretch> stretches;
    std::vector<LookLevel> levels;
};

TEST(LookGovernorTest, FollowsTheFrameRateOnlyAsFarAsItStays) {
    // In the pause case the slow stretches add up to 5.7 s, well past the 3 s that bring a step in
    // other cases, yet the level holds because each pause restarts the count. The alternating case
    // mixes 16.7 ms and 22.2 ms frames, and the one after it holds a steady 18.9 ms; neither may
    // move the level in 120 s.
    const std::vector<GovernorCase> cases = {
        {"steady fast keeps the full look", {{fast, 60}}, {L::Full}},
        {"steady slow steps down in order and no further than the last level",
         {{slow, 30}},
         {L::Full, L::NoSmoothing, L::BlobShadows, L::FewerPixels}},
        {"a second slow is not enough", {{slow, 1.5}, {fast, 5}, {slow, 1.5}, {fast, 5}}, {L::Full}},
        {"pauses between slow stretches start the count again",
         {{slow, 1.9}, {1.0, 1.0}, {slow, 1.9}, {0.5, 0.5}, {slow, 1.9}},
         {L::Full}},
        {"a slow load hitch of a few frames is no slow stretch", {{fast, 3}, {0.2, 1.0}, {fast, 3}}, {L::Full}},
        {"steps up only after holding the display's rate",
         {{slow, 4}, {fast, 9}, {fast, 2}},
         {L::Full, L::NoSmoothing, L::Full}},
        {"a failed step up makes the next try wait twice as long",
         {{slow, 4.5}, {fast, 11}, {slow, 4}, {fast, 19}, {fast, 3}},
         {L::Full, L::NoSmoothing, L::Full, L::NoSmoothing, L::Full}},
        {"frames alternating about the thresholds do not flicker",
         {{slow, 3}, {fast, 120, 1.0 / 45.0}},
         {L::Full, L::NoSmoothing}},
        {"frames between the two thresholds hold the level", {{slow, 3}, {1.0 / 53.0, 120}}, {L::Full, L::NoSmoothing}},
    };
    for (const GovernorCase& c : cases) {
        LookGovernor governor(LookChoice::Auto);
        EXPECT_EQ(Levels(governor, c.stretches), c.levels) << c.name;
    }
}

TEST(LookGovernorTest, RestartLeavesOutTheFramesBefore) {
    LookGovernor governor(LookChoice::Auto);
    Levels(governor, {{slow, 1.9}});
    governor.Restart();
    // Without the restart the two stretches would make 3.8 s of slow frames, enough for a step.
    // The next call adds 2 s to the 1.9 s counted here, and then the step comes.
    EXPECT_EQ(Levels(governor, {{slow, 1.9}}), std::vector<LookLevel>{L::Full});
    EXPECT_EQ(Levels(governor, {{slow, 2}}).back(), L::NoSmoothing);
}

TEST(LookGovernorTest, AFixedLookNeverMoves) {
    for (const LookChoice choice : {LookChoice::Full, LookChoice::Fast}) {
        LookGovernor governor(choice);
        // The fast choice starts at the last level, and even 300 s of fast frames must not raise
        // it.
        const LookLevel start = choice == LookChoice::Full ? L::Full : L::FewerPixels;
        EXPECT_EQ(Levels(governor, {{slow, 30}, {fast, 300}}), std::vector<LookLevel>{start});
    }
}

TEST(LookGovernorTest, EachLevelSavesMoreThanTheOneAbove) {
    struct SizeCase {
        int width;
        int height;
    };
    // The sizes come to 518,400 and 2,962,440 pixels; comparing them with the full look's pixel
    // limit picks the expectations below.
    for (const SizeCase size : {SizeCase{540, 960}, SizeCase{1170, 2532}}) {
        const GlRendererOptions full = LookOptions(L::Full, size.width, size.height);
        // The full look must leave the renderer's defaults as they are.
        EXPECT_EQ(full.antiAliasing, GlRendererOptions{}.antiAliasing);
        EXPECT_EQ(full.shadowMapSize, GlRendererOptions{}.shadowMapSize);
        const bool isScaled = size.width * size.height > full.maxScenePixels;
        const GlRendererOptions smooth = LookOptions(L::NoSmoothing, size.width, size.height);
        const GlRendererOptions blob = LookOptions(L::BlobShadows, size.width, size.height);
        const GlRendererOptions few = LookOptions(L::FewerPixels, size.width, size.height);
        // A small window loses the FXAA pass; a large, already scaled one, pixels.
        EXPECT_EQ(smooth.antiAliasing, isScaled ? AntiAliasing::Fxaa : AntiAliasing::None) << size.width;
        if (isScaled) {
            EXPECT_LT(smooth.maxScenePixels, full.maxScenePixels);
        }
        EXPECT_GT(smooth.shadowMapSize, 0);
        // A shadow map size of 0 goes with blob shadows, and the level below must not bring the
        // map back.
        EXPECT_EQ(blob.shadowMapSize, 0);
        EXPECT_EQ(few.shadowMapSize, 0);
        // Scaled up filtered: fewer pixels than the window and than the level above.
        EXPECT_EQ(few.antiAliasing, AntiAliasing::Fxaa);
        // Checked apart because a limit of 0 would also pass the less-than test that follows.
        EXPECT_GT(few.maxScenePixels, 0);
        EXPECT_LT(few.maxScenePixels, isScaled ? smooth.maxScenePixels : size.width * size.height);
    }
}

TEST(LookGovernorTest, ReadsTheThreeChoices) {
    EXPECT_EQ(ParseLookChoice("full"), LookChoice::Full);
    EXPECT_EQ(ParseLookChoice("fast"), LookChoice::Fast);
    EXPECT_EQ(ParseLookChoice("auto"), LookChoice::Auto);
    // Matching is case-sensitive, and unknown or empty text gives nullopt rather than a default,
    // so the caller has to handle it.
    EXPECT_EQ(ParseLookChoice("Auto"), std::nullopt);
    EXPECT_EQ(ParseLookChoice(""), std::nullopt);
}

}  // namespace
}  // namespace tt
