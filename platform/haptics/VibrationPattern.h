// A preset as a phone's vibration motor plays it: the Vibration API's pattern of alternating
// on and off times in milliseconds. The motor has one strength, so only the pulses' timing
// carries over.
#pragma once

#include <vector>

#include "platform/haptics/HapticPreset.h"

namespace tt {

/// [on, off, on, ...] in whole milliseconds, starting and ending with an "on"; each pulse
/// lasts at least 1 ms (a 0 would be skipped by the browser), and pulses that overlap merge.
std::vector<int> VibrationPattern(HapticPreset preset);

}  // namespace tt
