// Where haptic presets are felt: a game controller's rumble motors, or a recorder for the sim
// and tests. With no device at all the presets go nowhere.
#pragma once

#include <vector>

#include "platform/haptics/HapticPreset.h"

namespace tt {

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    /// "rumble" or "recording".
    virtual const char* Kind() const = 0;
    /// Starts the preset's pattern; one asked for while another plays replaces it.
    virtual void Play(HapticPreset preset) = 0;
    /// Plays the pulses that are due; called once a frame on the real clock.
    virtual void Pump() {}
};

/// Keeps every preset asked for, in order; nothing is felt.
class RecordingHaptics final : public HapticsDevice {
public:
    const char* Kind() const override { return "recording"; }
    void Play(HapticPreset preset) override { played.push_back(preset); }

    const std::vector<HapticPreset>& Played() const { return played; }
    void Clear() { played.clear(); }

private:
    std::vector<HapticPreset> played;
};

}  // namespace tt
