/*
 * Keeps the settings a caller asked for and passes the voice the values to sound with, after
 * limiting them and applying mute. The two differ while muted: the gain stays stored here and the
 * voice gets 0.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace tt {

namespace {
// Backends refuse a pitch of 0 or less; the slowest we play is far below anything audible.
constexpr float minPitch = 1e-3f;
}  // namespace

// The voice must not be null; it is given the defaults at once so both sides agree from the start.
AudioSource::AudioSource(std::unique_ptr<AudioVoice> voice_) : voice(std::move(voice_)) {
    voice->SetGain(gain);
    voice->SetPitch(pitch);
    voice->SetLooping(isLooping);
}

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(std::shared_ptr<const AudioClip> newClip) {
    voice->Stop();
    clip = std::move(newClip);
    // The voice gets a bare pointer; the shared pointer held here keeps the clip alive for it.
    voice->SetClip(clip.get());
}

void AudioSource::SetGain(float newGain) {
    gain = std::max(newGain, 0.0f);
    // A gain set while muted is heard only after unmuting, when SetMute sends it.
    voice->SetGain(isMuted ? 0.0f : gain);
}

void AudioSource::SetPitch(float newPitch) {
    pitch = std::max(newPitch, minPitch);
    voice->SetPitch(pitch);
}

void AudioSource::SetLoop(bool isLoopingNow) {
    isLooping = isLoopingNow;
    voice->SetLooping(isLooping);
}

void AudioSource::SetMute(bool isMutedNow) {
    isMuted = isMutedNow;
    voice->SetGain(isMuted ? 0.0f : gain);
}

void AudioSource::SetPosition(Vec3 fromListener, float referenceDistance) {
    isPlaced = true;
    position = fromListener;
    // The floor keeps the reference distance above 0, since reference / distance would otherwise
    // be silent everywhere.
    voice->SetPlace(true, position, std::max(referenceDistance, 1e-3f));
}

void AudioSource::ClearPosition() {
    isPlaced = false;
    position = {};
    voice->SetPlace(false, position, 1.0f);
}

void AudioSource::Play() {
    if (clip) {
        voice->Play();
    }
}

void AudioSource::Stop() { voice->Stop(); }

bool AudioSource::IsPlaying() const { return voice->IsPlaying(); }

}  // namespace tt
