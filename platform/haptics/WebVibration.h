// Haptic presets on a phone's vibration motor through the Vibration API. Where the browser
// has none (iOS Safari, desktops) nothing is felt and nothing fails.
#pragma once

#include <memory>
#include <string>

#include "platform/haptics/HapticsDevice.h"

namespace tt {

class WebVibration final : public HapticsDevice {
public:
    /// Null, with the reason in `error`, when the browser has no navigator.vibrate.
    static std::unique_ptr<WebVibration> Create(std::string* error);

    const char* Kind() const override { return "vibration"; }
    /// Starts the preset's pattern; the browser replaces one that is still playing.
    void Play(HapticPreset preset) override;

private:
    WebVibration() = default;
};

}  // namespace tt
