// A device without output: its sources keep the same state a real device's would (a clip
// that is not looped stops at its end, at the pitch's speed) as game time goes by.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace tt {

class SilentAudio final : public AudioDevice {
public:
    using AudioDevice::AudioDevice;
    ~SilentAudio() override;

    const char* Kind() const override { return "silent"; }
    std::unique_ptr<AudioSource> CreateSource() override;
    void Advance(double seconds) override;
    void SetPaused(bool isPausedNow) override { isPaused = isPausedNow; }

private:
    bool PlaysSamples() const override { return false; }
    class Voice;
    friend class Voice;
    std::vector<Voice*> voices;
    bool isPaused = false;
};

}  // namespace tt
