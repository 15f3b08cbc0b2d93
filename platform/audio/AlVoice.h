// What the desktop's OpenAL Soft and the browser's OpenAL on Web Audio share: a buffer per
// loaded clip, and a source that plays one clip at a time. Each call speaks to its device's
// own context first, since tests may hold two devices at once.
#pragma once

#include <AL/alc.h>

#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace tt {

void MakeAlContextCurrent(ALCcontext* context);

/// The buffers of one context, deleted by DeleteAll() while that context is still alive.
class AlClipBuffers {
public:
    void Add(const AudioClip& clip);
    /// 0 (no buffer) for no clip.
    unsigned Of(const AudioClip* clip) const;
    void DeleteAll();

private:
    std::map<const AudioClip*, unsigned> buffers;
};

class AlVoice final : public AudioVoice {
public:
    AlVoice(const AlClipBuffers& buffers, ALCcontext* context);
    ~AlVoice() override;

    void SetClip(const AudioClip* clip) override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    void SetLooping(bool isLooping) override;
    void SetPlace(bool isPlaced, Vec3 fromListener, float referenceDistance) override;
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;

private:
    const AlClipBuffers& buffers;
    ALCcontext* context;
    unsigned source = 0;
};

}  // namespace tt
