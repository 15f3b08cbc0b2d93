/*
 * Holds the pulse table behind each haptic preset and answers name, pattern and length queries
 * from it. Every query goes through RowOf, which uses the preset's enum value as an index. The
 * pulses live in constant arrays, so the returned spans and names stay valid for the whole run.
 */
#include "platform/haptics/HapticPreset.h"

#include <algorithm>
#include <array>

namespace tt {

namespace {

struct PresetRow {
    HapticPreset preset;
    const char* name;
    std::span<const HapticPulse> pulses;
};

// Impacts are one short tap, heavier as they grow; the notifications are two or three taps:
// success rises, warning repeats, failure ends on its longest and strongest.
constexpr HapticPulse vibratePulses[] = {{0.0f, 0.40f, 1.0f, 1.0f}};
constexpr HapticPulse selectionPulses[] = {{0.0f, 0.012f, 0.0f, 0.30f}};
constexpr HapticPulse lightPulses[] = {{0.0f, 0.020f, 0.10f, 0.45f}};
constexpr HapticPulse mediumPulses[] = {{0.0f, 0.035f, 0.45f, 0.65f}};
constexpr HapticPulse warningPulses[] = {{0.0f, 0.060f, 0.55f, 0.55f}, {0.150f, 0.060f, 0.55f, 0.55f}};
constexpr HapticPulse successPulses[] = {{0.0f, 0.040f, 0.25f, 0.50f}, {0.120f, 0.060f, 0.60f, 0.90f}};
constexpr HapticPulse failurePulses[] = {
    {0.0f, 0.050f, 0.70f, 0.50f}, {0.100f, 0.050f, 0.70f, 0.50f}, {0.200f, 0.120f, 1.0f, 0.60f}};

// Rows must stand in the order of the enum, because RowOf never compares the preset stored in a
// row. A new preset needs its row at the matching place and a larger array size.
constexpr std::array<PresetRow, 7> presets{{
    {HapticPreset::Vibrate, "vibrate", vibratePulses},
    {HapticPreset::Selection, "selection", selectionPulses},
    {HapticPreset::LightImpact, "lightImpact", lightPulses},
    {HapticPreset::MediumImpact, "mediumImpact", mediumPulses},
    {HapticPreset::Warning, "warning", warningPulses},
    {HapticPreset::Success, "success", successPulses},
    {HapticPreset::Failure, "failure", failurePulses},
}};

const PresetRow& RowOf(HapticPreset preset) { return presets[static_cast<std::size_t>(preset)]; }

}  // namespace

const char* HapticPresetName(HapticPreset preset) { return RowOf(preset).name; }

std::span<const HapticPulse> HapticPattern(HapticPreset preset) { return RowOf(preset).pulses; }

// Takes the latest end over all pulses, so an early long pulse may outlast a later one. Failure
// gives max(0.050, 0.150, 0.320) = 0.320 s.
float HapticPatternLength(HapticPreset preset) {
    float length = 0.0f;
    for (const HapticPulse& pulse : HapticPattern(preset)) {
        length = std::max(length, pulse.start + pulse.duration);
    }
    return length;
}

}  // namespace tt
