// The presets' patterns: every pulse within the motors' range and in order, each preset felt
// as it is meant (impacts one tap that grows with the impact, notifications several taps),
// and the recorder keeps what was asked for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/haptics/HapticsDevice.h"

namespace tt {
namespace {

constexpr HapticPreset allPresets[] = {HapticPreset::Vibrate,      HapticPreset::Selection, HapticPreset::LightImpact,
                                       HapticPreset::MediumImpact, HapticPreset::Warning,   HapticPreset::Success,
                                       HapticPreset::Failure};

// Gives the highest strength either motor reaches in any pulse. Starting at 0 makes an empty
// pattern count as no strength at all.
float Strongest(HapticPreset preset) {
    float strongest = 0.0f;
    for (const HapticPulse& pulse : HapticPattern(preset)) {
        strongest = std::max({strongest, pulse.low, pulse.high});
    }
    return strongest;
}

TEST(HapticPresetTest, EveryPatternIsPlayableAndShapedAsItsPresetIsMeant) {
    struct Case {
        HapticPreset preset;
        const char* name;
        std::size_t pulses;
        float maxLength;  // seconds
    };
    const Case cases[] = {
        {HapticPreset::Vibrate, "vibrate", 1, 0.5f},          {HapticPreset::Selection, "selection", 1, 0.02f},
        {HapticPreset::LightImpact, "lightImpact", 1, 0.03f}, {HapticPreset::MediumImpact, "mediumImpact", 1, 0.05f},
        {HapticPreset::Warning, "warning", 2, 0.3f},          {HapticPreset::Success, "success", 2, 0.3f},
        {HapticPreset::Failure, "failure", 3, 0.4f},
    };
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(HapticPresetName(c.preset)), c.name);
        names.insert(HapticPresetName(c.preset));
        const auto pattern = HapticPattern(c.preset);
        ASSERT_EQ(pattern.size(), c.pulses);
        // Where the pulse before ended, at first 0: a pulse may begin exactly there but not
        // overlap it, and the first cannot begin before the pattern does.
        float end = 0.0f;
        for (const HapticPulse& pulse : pattern) {
            EXPECT_GE(pulse.start, end) << "pulses follow one another";
            EXPECT_GT(pulse.duration, 0.0f);
            EXPECT_GE(pulse.low, 0.0f);
            EXPECT_LE(pulse.low, 1.0f);
            EXPECT_GE(pulse.high, 0.0f);
            EXPECT_LE(pulse.high, 1.0f);
            EXPECT_GT(std::max(pulse.low, pulse.high), 0.0f) << "a pulse is felt";
            end = pulse.start + pulse.duration;
        }
        // A preset's length runs from 0 to the end of its last pulse, so the pauses between pulses
        // count too.
        EXPECT_FLOAT_EQ(HapticPatternLength(c.preset), end);
        EXPECT_LE(end, c.maxLength);
    }
    // A set keeps one of each name, so two presets sharing a name would give fewer than 7. This
    // also ties the table of cases to allPresets: a preset added to only one of them fails here.
    EXPECT_EQ(names.size(), std::size(allPresets));
    // The chain of three comparisons puts four presets in strict order: selection, light impact,
    // medium impact, vibrate.
    EXPECT_LT(Strongest(HapticPreset::Selection), Strongest(HapticPreset::LightImpact));
    EXPECT_LT(Strongest(HapticPreset::LightImpact), Strongest(HapticPreset::MediumImpact));
    EXPECT_LT(Strongest(HapticPreset::MediumImpact), Strongest(HapticPreset::Vibrate));
}

TEST(HapticPresetTest, TheRecorderKeepsEveryPresetInOrder) {
    RecordingHaptics recorder;
    for (HapticPreset preset : allPresets) {
        recorder.Play(preset);
    }
    // Repeats a preset already played, which has to be kept as an eighth entry. It differs from
    // Failure, the last one in the loop, so back() shows that the newest comes last.
    recorder.Play(HapticPreset::LightImpact);
    ASSERT_EQ(recorder.Played().size(), std::size(allPresets) + 1);
    EXPECT_EQ(recorder.Played().front(), HapticPreset::Vibrate);
    EXPECT_EQ(recorder.Played().back(), HapticPreset::LightImpact);
    recorder.Clear();
    EXPECT_TRUE(recorder.Played().empty());
}

}  // namespace
}  // namespace tt
