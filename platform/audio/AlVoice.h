// What the desktop's OpenAL Soft and the browser's OpenAL on Web Audio share: a buffer per
// loaded clip, and a source that plays one clip at a time. Each call speaks to its device's
// own context first, since tests may hold two devices at once.
#pragma once

#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

// OpenAL's context, by the name both OpenAL headers give it; only the .cpp files include them.
struct ALCcontext_struct;

namespace tt {

using AlContext = ::ALCcontext_struct;

void MakeAlContextCurrent(AlContext* context);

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
    AlVoice(const AlClipBuffers& buffers, AlContext* context);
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
    AlContext* context;
    unsigned source = 0;
};

}  // namespace tt
