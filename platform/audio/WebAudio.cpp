#include "platform/audio/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include <cassert>

namespace tt {

namespace {

// AL is emscripten's OpenAL state; each of its contexts has a Web Audio context.
EM_JS(void, ListenForAudioUnlock, (), {
    const resume = () => {
        if (typeof AL === 'undefined' || !AL.contexts) return;
        for (const id in AL.contexts) {
            const context = AL.contexts[id];
            if (context && context.audioCtx && context.audioCtx.state === 'suspended' && !Module.isAudioHeld) {
                context.audioCtx.resume();
            }
        }
    };
    for (const type of ['touchend', 'pointerup', 'mouseup', 'keydown']) {
        window.addEventListener(type, resume, true);
    }
    // A hidden tab draws no frames, so the game hears of it only on return: sound stops at once here.
    document.addEventListener('visibilitychange', () => {
        if (typeof AL === 'undefined' || !AL.contexts) return;
        for (const id in AL.contexts) {
            const context = AL.contexts[id];
            if (!context || !context.audioCtx) continue;
            if (document.hidden) {
                context.audioCtx.suspend();
            } else if (!Module.isAudioHeld) {
                context.audioCtx.resume().catch(() => {});
            }
        }
    });
    // What the page reports for tests and the loading screen: "running" once sound can be heard.
    Module.audioState = () => {
        for (const id in AL.contexts) {
            const context = AL.contexts[id];
            if (context && context.audioCtx) return context.audioCtx.state;
        }
        return 'none';
    };
});

EM_JS(void, HoldAudio, (int isHeld), {
    Module.isAudioHeld = !!isHeld;
    for (const id in AL.contexts) {
        const context = AL.contexts[id];
        if (!context || !context.audioCtx) continue;
        if (isHeld && context.audioCtx.state === 'running') context.audioCtx.suspend();
        // Resuming is only allowed after a gesture; a refusal leaves it to the next touch.
        if (!isHeld && context.audioCtx.state === 'suspended') context.audioCtx.resume().catch(() => {});
    }
});

ALenum FormatOf(const AudioClip& clip) { return clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

struct WebAudio::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

class WebAudio::Voice final : public AudioVoice {
public:
    explicit Voice(const WebAudio& device_) : device(device_) {
        alGenSources(1, &source);
        // Every sound is heard as it is: no position, no distance fading.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    ~Voice() override {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }

    void SetClip(const AudioClip* clip) override {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(device.BufferOf(clip)));
    }
    void SetGain(float gain) override { alSourcef(source, AL_GAIN, gain); }
    void SetPitch(float pitch) override { alSourcef(source, AL_PITCH, pitch); }
    void SetLooping(bool isLooping) override { alSourcei(source, AL_LOOPING, isLooping ? AL_TRUE : AL_FALSE); }
    void Play() override {
        alSourceRewind(source);
        alSourcePlay(source);
    }
    void Stop() override { alSourceStop(source); }
    bool IsPlaying() const override {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

private:
    const WebAudio& device;
    ALuint source = 0;
};

WebAudio::WebAudio(std::filesystem::path clipFolder, std::unique_ptr<Handles> handles_)
    : AudioDevice(std::move(clipFolder)), handles(std::move(handles_)) {}

std::unique_ptr<WebAudio> WebAudio::Open(std::filesystem::path clipFolder, std::string* error) {
    auto handles = std::make_unique<Handles>();
    handles->device = alcOpenDevice(nullptr);
    if (handles->device != nullptr) {
        handles->context = alcCreateContext(handles->device, nullptr);
    }
    if (handles->context == nullptr || alcMakeContextCurrent(handles->context) != ALC_TRUE) {
        if (handles->context != nullptr) {
            alcDestroyContext(handles->context);
        }
        if (handles->device != nullptr) {
            alcCloseDevice(handles->device);
        }
        if (error != nullptr) {
            *error = "this browser offers no Web Audio";
        }
        return nullptr;
    }
    ListenForAudioUnlock();
    return std::unique_ptr<WebAudio>(new WebAudio(std::move(clipFolder), std::move(handles)));
}

WebAudio::~WebAudio() {
    for (const auto& [clip, buffer] : buffers) {
        alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(handles->context);
    alcCloseDevice(handles->device);
}

std::unique_ptr<AudioSource> WebAudio::CreateSource() { return std::make_unique<AudioSource>(std::make_unique<Voice>(*this)); }

void WebAudio::SetPaused(bool isPaused) { HoldAudio(isPaused ? 1 : 0); }

void WebAudio::OnClipLoaded(const AudioClip& clip) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(clip), clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(clip.samples[0])), clip.sampleRate);
    buffers.emplace(&clip, buffer);
}

unsigned WebAudio::BufferOf(const AudioClip* clip) const {
    if (clip == nullptr) {
        return 0;
    }
    const auto found = buffers.find(clip);
    assert(found != buffers.end() && "clips come from the device that plays them");
    return found == buffers.end() ? 0 : found->second;
}

}  // namespace tt
