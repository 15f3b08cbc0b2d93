/*
 * Plays clips through OpenAL in two halves: a table that uploads each added clip into a buffer and
 * finds it again by the clip's address, and a voice that owns one source and attaches those
 * buffers to it. The voice makes its own context current before touching its source. The table's
 * Add and DeleteAll do not, so their caller must have the right context current.
 */
#include "platform/audio/AlVoice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cassert>

namespace tt {

void MakeAlContextCurrent(ALCcontext* context) {
    if (alcGetCurrentContext() != context) {
        alcMakeContextCurrent(context);
    }
}

void AlClipBuffers::Add(const AudioClip& clip) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(clip.samples[0])),
                 clip.sampleRate);
    buffers.emplace(&clip, buffer);
}

unsigned AlClipBuffers::Of(const AudioClip* clip) const {
    if (clip == nullptr) {
        return 0;
    }
    // The key is the address, not the name or contents: an equal copy of a clip is not found.
    const auto found = buffers.find(clip);
    assert(found != buffers.end() && "clips come from the device that plays them");
    return found == buffers.end() ? 0 : found->second;
}

// OpenAL refuses to delete a buffer still attached to a source, so voices must let go of theirs
// first.
void AlClipBuffers::DeleteAll() {
    for (const auto& [clip, buffer] : buffers) {
        alDeleteBuffers(1, &buffer);
    }
    buffers.clear();
}

AlVoice::AlVoice(const AlClipBuffers& buffers_, ALCcontext* context_) : buffers(buffers_), context(context_) {
    MakeAlContextCurrent(context);
    alGenSources(1, &source);
    // Positions are the listener's own (relative); until a source is placed it is heard as it
    // is: at the listener, no distance fading.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

void AlVoice::SetPlace(bool isPlaced, Vec3 fromListener, float referenceDistance) {
    MakeAlContextCurrent(context);
    // OpenAL's listener looks along -z; ours along +z.
    alSource3f(source, AL_POSITION, fromListener.x, fromListener.y, -fromListener.z);
    alSourcef(source, AL_REFERENCE_DISTANCE, referenceDistance);
    // Rolloff 0 cancels distance fading; with 1 and OpenAL's default model, reference 2 at
    // distance 8 gives a gain of 2/8.
    alSourcef(source, AL_ROLLOFF_FACTOR, isPlaced ? 1.0f : 0.0f);
}

AlVoice::~AlVoice() {
    MakeAlContextCurrent(context);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

void AlVoice::SetClip(const AudioClip* clip) {
    MakeAlContextCurrent(context);
    // OpenAL rejects a buffer change on a playing or paused source, so the stop comes first. A
    // null clip gives buffer 0, which detaches.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers.Of(clip)));
}

void AlVoice::SetGain(float gain) {
    MakeAlContextCurrent(context);
    alSourcef(source, AL_GAIN, gain);
}

void AlVoice::SetPitch(float pitch) {
    MakeAlContextCurrent(context);
    alSourcef(source, AL_PITCH, pitch);
}

void AlVoice::SetLooping(bool isLooping) {
    MakeAlContextCurrent(context);
    alSourcei(source, AL_LOOPING, isLooping ? AL_TRUE : AL_FALSE);
}

void AlVoice::Play() {
    MakeAlContextCurrent(context);
    // Without the rewind, a paused source would resume where it was instead of starting over.
    alSourceRewind(source);
    alSourcePlay(source);
}

void AlVoice::Stop() {
    MakeAlContextCurrent(context);
    alSourceStop(source);
}

bool AlVoice::IsPlaying() const {
    MakeAlContextCurrent(context);
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace tt
