// The haptic presets the game asks for and the pattern each one plays: pulses of the two
// rumble motors (the low one heavy and slow, the high one light and quick), as a table.
#pragma once

#include <span>

namespace tt {

enum class HapticPreset {
    Vibrate,  ///< the plain vibration of the device
    Selection,
    LightImpact,
    MediumImpact,
    Warning,
    Success,
    Failure,
};

struct HapticPulse {
    float start = 0.0f;     ///< seconds after the preset was asked for
    float duration = 0.0f;  ///< seconds
    float low = 0.0f;       ///< strength of the low-frequency motor, 0..1
    float high = 0.0f;      ///< strength of the high-frequency motor, 0..1
};

/// The preset's name as events and the dump show it ("lightImpact").
const char* HapticPresetName(HapticPreset preset);
/// The pulses of the preset, in order of their start.
std::span<const HapticPulse> HapticPattern(HapticPreset preset);
/// Seconds from the preset's start to the end of its last pulse.
float HapticPatternLength(HapticPreset preset);

}  // namespace tt
