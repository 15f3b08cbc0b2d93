/*
 * Imitates playback by counting time, with no sound at all. Each voice enters itself in the
 * device's `voices` on construction and leaves on destruction, so the list holds plain pointers
 * and the device must outlive its voices. Advance passes game time to each voice unless the device
 * is paused; time that goes by during a pause is dropped.
 */
#include "platform/audio/SilentAudio.h"

#include <algorithm>
#include <cmath>

namespace tt {

class SilentAudio::Voice final : public AudioVoice {
public:
    explicit Voice(SilentAudio& device_) : device(device_) { device.voices.push_back(this); }
    ~Voice() override { std::erase(device.voices, this); }

    void SetClip(const AudioClip* newClip) override {
        clip = newClip;
        isPlaying = false;
    }
    void SetGain(float) override {}
    void SetPitch(float newPitch) override { pitch = newPitch; }
    void SetLooping(bool isLoopingNow) override { isLooping = isLoopingNow; }
    void SetPlace(bool, Vec3, float) override {}
    void Play() override {
        position = 0.0;
        isPlaying = clip != nullptr;
    }
    void Stop() override { isPlaying = false; }
    bool IsPlaying() const override { return isPlaying; }

    void Advance(double seconds) {
        if (!isPlaying) {
            return;
        }
        position += seconds * pitch;
        // `clip` cannot be null here: Play starts only with a clip, and SetClip stops playback.
        const double length = clip->Seconds();
        if (position < length) {
            return;
        }
        // Carries the overshoot into the next round, even over several loops: at a length of 2 s,
        // position 5 becomes 1. A looping clip of zero length stops instead, as fmod by zero gives
        // NaN.
        if (isLooping && length > 0.0) {
            position = std::fmod(position, length);
        } else {
            isPlaying = false;
        }
    }

private:
    SilentAudio& device;
    const AudioClip* clip = nullptr;
    double position = 0.0;  // seconds into the clip
    float pitch = 1.0f;
    bool isLooping = false;
    bool isPlaying = false;
};

SilentAudio::~SilentAudio() = default;

std::unique_ptr<AudioSource> SilentAudio::CreateSource() {
    return std::make_unique<AudioSource>(std::make_unique<Voice>(*this));
}

void SilentAudio::Advance(double seconds) {
    if (isPaused) {
        return;
    }
    for (Voice* voice : voices) {
        voice->Advance(seconds);
    }
}

}  // namespace tt
