// Our audio source: a clip with gain, pitch, loop and mute, played and stopped. Muting keeps
// the gain for when the source is unmuted; playing a source that plays starts it over. What
// sounds is the backend's voice behind it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Vec3.h"

namespace tt {

struct AudioClip;

/// The backend's side of one source: it only hears the values to use.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual void SetClip(const AudioClip* clip) = 0;
    /// The gain to sound at: 0 while the source is muted.
    virtual void SetGain(float gain) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetLooping(bool isLooping) = 0;
    /// Heard from `fromListener` (metres: x right, y up, z ahead) and fainter with distance
    /// beyond `referenceDistance`; or, with `isPlaced` false, heard as it is.
    virtual void SetPlace(bool isPlaced, Vec3 fromListener, float referenceDistance) = 0;
    /// From the start of the clip, also when it plays already.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

class AudioSource {
public:
    explicit AudioSource(std::unique_ptr<AudioVoice> voice);
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource();

    void SetClip(std::shared_ptr<const AudioClip> newClip);
    const AudioClip* Clip() const { return clip.get(); }
    /// The gain the source keeps, also while muted (0 and up; 1 leaves the clip as it is).
    void SetGain(float newGain);
    float Gain() const { return gain; }
    /// Above 0; 2 plays an octave higher and twice as fast.
    void SetPitch(float newPitch);
    float Pitch() const { return pitch; }
    void SetLoop(bool isLoopingNow);
    bool IsLooping() const { return isLooping; }
    void SetMute(bool isMutedNow);
    bool IsMuted() const { return isMuted; }
    /// Heard from a place relative to the listener (x right, y up, z ahead, metres), at full
    /// gain up to `referenceDistance` and at reference / distance beyond it.
    void SetPosition(Vec3 fromListener, float referenceDistance);
    /// Heard as it is, wherever the listener is (the default).
    void ClearPosition();
    bool IsPlaced() const { return isPlaced; }
    Vec3 Position() const { return position; }
    /// The output group the source is meant for (a name; every group sounds alike).
    void SetOutputGroup(std::string group) { outputGroup = std::move(group); }
    const std::string& OutputGroup() const { return outputGroup; }

    /// Starts the clip from its beginning, also when it plays already; nothing without a clip.
    void Play();
    void Stop();
    /// Whether the clip is sounding (muted or not); a clip that is not looped stops at its end.
    bool IsPlaying() const;

private:
    std::unique_ptr<AudioVoice> voice;
    std::shared_ptr<const AudioClip> clip;
    std::string outputGroup;
    float gain = 1.0f;
    float pitch = 1.0f;
    Vec3 position;
    bool isPlaced = false;
    bool isLooping = false;
    bool isMuted = false;
};

}  // namespace tt
