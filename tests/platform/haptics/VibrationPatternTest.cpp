// A preset as the Vibration API plays it: the pulses' timing as on/off milliseconds, starting
// and ending on an "on", with the motor's strength left out.
#include <gtest/gtest.h>

#include <vector>

#include "platform/haptics/VibrationPattern.h"

namespace tt {
namespace {

// The numbers take turns as on and off, so n pulses give 2n - 1 of them. Warning's two pulses read
// 60 on, 90 off, 60 on; Failure's three need five numbers.
TEST(VibrationPatternTest, EachPresetIsItsPulsesAsOnAndOffMilliseconds) {
    struct Case {
        HapticPreset preset;
        std::vector<int> pattern;
    };
    const Case cases[] = {
        {HapticPreset::Vibrate, {400}},
        {HapticPreset::Selection, {12}},
        {HapticPreset::LightImpact, {20}},
        {HapticPreset::MediumImpact, {35}},
        {HapticPreset::Warning, {60, 90, 60}},
        {HapticPreset::Success, {40, 80, 60}},
        {HapticPreset::Failure, {50, 50, 50, 50, 120}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VibrationPattern(c.preset), c.pattern) << HapticPresetName(c.preset);
    }
}

TEST(VibrationPatternTest, EveryPatternLastsAsLongAsItsPreset) {
    for (const HapticPreset preset :
         {HapticPreset::Vibrate, HapticPreset::Selection, HapticPreset::LightImpact, HapticPreset::MediumImpact,
          HapticPreset::Warning, HapticPreset::Success, HapticPreset::Failure}) {
        const std::vector<int> pattern = VibrationPattern(preset);
        // An even count would mean a pause at one of the ends.
        ASSERT_EQ(pattern.size() % 2, 1u) << HapticPresetName(preset) << ": starts and ends on an \"on\"";
        int total = 0;
        for (const int step : pattern) {
            EXPECT_GT(step, 0) << HapticPresetName(preset) << ": a 0 would be skipped";
            total += step;
        }
        // The pauses are part of the length: Failure's 50 + 50 + 50 + 50 + 120 is 320 ms, against
        // a preset length of about 0.32 s. One millisecond is allowed for turning seconds into
        // whole numbers.
        EXPECT_NEAR(total, HapticPatternLength(preset) * 1000.0f, 1.0f) << HapticPresetName(preset);
    }
}

}  // namespace
}  // namespace tt
