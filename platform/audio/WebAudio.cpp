#include "platform/audio/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include <vector>


namespace tt {

namespace {

// AL is emscripten's OpenAL state; each of its contexts has a Web Audio context.
// The page's JavaScript in these macros is not C++, and a formatter would split its
// operators: the layout from here on is kept as written.
// clang-format off
EM_JS(void, ListenForAudioUnlock, (), {
    const resume = () => {
        Module.hasAudioGesture = true;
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
            } else if (!Module.isAudioHeld && Module.hasGesture()) {
                context.audioCtx.resume().catch(() => {});
            }
        }
    });
    // Before the first gesture a resume is refused, and the browser warns of each try.
    Module.hasGesture = () => (navigator.userActivation ? navigator.userActivation.hasBeenActive : !!Module.hasAudioGesture);
    // What the page reports for tests and the loading screen: "running" once sound can be heard.
    Module.audioState = () => {
        for (const id in AL.contexts) {
            const context = AL.contexts[id];
            if (context && context.audioCtx) return context.audioCtx.state;
        }
        return 'none';  // no context before the first gesture
    };
});

// The page has had a gesture (a touchend, a click, a key): an audio context may start.
EM_JS(int, HasAudioGesture, (), {
    return (navigator.userActivation ? navigator.userActivation.hasBeenActive : Module.hasAudioGesture) ? 1 : 0;
});

EM_JS(void, HoldAudio, (int isHeld), {
    Module.isAudioHeld = !!isHeld;
    for (const id in AL.contexts) {
        const context = AL.contexts[id];
        if (!context || !context.audioCtx) continue;
        if (isHeld && context.audioCtx.state === 'running') context.audioCtx.suspend();
        // Resuming is only allowed after a gesture; a refusal leaves it to the next touch.
        if (!isHeld && context.audioCtx.state === 'suspended' && Module.hasGesture()) context.audioCtx.resume().catch(() => {});
    }
});

}  // namespace

struct WebAudio::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;  ///< made at the first gesture
};

// A source that keeps its settings until the audio context exists, then plays through an
// AlVoice. A looping clip asked to play before then (the music) starts with the context; a
// one-shot sound that early would not have been heard anyway.
class WebAudio::Voice final : public AudioVoice {
public:
    explicit Voice(WebAudio& device_) : device(device_) { device.voices.push_back(this); }
    ~Voice() override { std::erase(device.voices, this); }

    void SetClip(const AudioClip* clip_) override {
        clip = clip_;
        isPlayWanted = false;
        if (voice) voice->SetClip(clip);
    }
    void SetGain(float gain_) override {
        gain = gain_;
        if (voice) voice->SetGain(gain);
    }
    void SetPitch(float pitch_) override {
        pitch = pitch_;
        if (voice) voice->SetPitch(pitch);
    }
    void SetLooping(bool isLooping_) override {
        isLooping = isLooping_;
        if (voice) voice->SetLooping(isLooping);
    }
    void SetPlace(bool isPlaced_, Vec3 fromListener_, float referenceDistance_) override {
        isPlaced = isPlaced_;
        fromListener = fromListener_;
        referenceDistance = referenceDistance_;
        if (voice) voice->SetPlace(isPlaced, fromListener, referenceDistance);
    }
    void Play() override {
        isPlayWanted = true;
        if (voice) voice->Play();
    }
    void Stop() override {
        isPlayWanted = false;
        if (voice) voice->Stop();
    }
    bool IsPlaying() const override { return voice ? voice->IsPlaying() : isPlayWanted && isLooping; }

    /// The context is there now: a voice on it takes over the settings.
    void Attach(const AlClipBuffers& buffers, ALCcontext* context) {
        voice = std::make_unique<AlVoice>(buffers, context);
        voice->SetClip(clip);
        voice->SetGain(gain);
        voice->SetPitch(pitch);
        voice->SetLooping(isLooping);
        voice->SetPlace(isPlaced, fromListener, referenceDistance);
        if (isPlayWanted && isLooping) {
            voice->Play();
        }
    }

private:
    WebAudio& device;
    std::unique_ptr<AlVoice> voice;
    const AudioClip* clip = nullptr;
    float gain = 1.0f;
    float pitch = 1.0f;
    Vec3 fromListener;
    float referenceDistance = 1.0f;
    bool isPlaced = false;
    bool isLooping = false;
    bool isPlayWanted = false;
};

WebAudio::WebAudio(std::filesystem::path clipFolder, std::unique_ptr<Handles> handles_)
    : AudioDevice(std::move(clipFolder)), handles(std::move(handles_)) {}

std::unique_ptr<WebAudio> WebAudio::Open(std::filesystem::path clipFolder, std::string* error) {
    auto handles = std::make_unique<Handles>();
    handles->device = alcOpenDevice(nullptr);
    if (handles->device == nullptr) {
        if (error != nullptr) {
            *error = "this browser offers no Web Audio";
        }
        return nullptr;
    }
    ListenForAudioUnlock();
    return std::unique_ptr<WebAudio>(new WebAudio(std::move(clipFolder), std::move(handles)));
}

WebAudio::~WebAudio() {
    if (handles->context != nullptr) {
        buffers.DeleteAll();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(handles->context);
    }
    alcCloseDevice(handles->device);
}

std::unique_ptr<AudioSource> WebAudio::CreateSource() {
    auto voice = std::make_unique<Voice>(*this);
    if (handles->context != nullptr) {
        voice->Attach(buffers, handles->context);
    }
    return std::make_unique<AudioSource>(std::move(voice));
}

void WebAudio::Advance(double) {
    // A context made before the page had a gesture starts suspended, and the browser warns.
    if (handles->context != nullptr || HasAudioGesture() == 0) {
        return;
    }
    handles->context = alcCreateContext(handles->device, nullptr);
    if (handles->context == nullptr || alcMakeContextCurrent(handles->context) != ALC_TRUE) {
        if (handles->context != nullptr) {
            alcDestroyContext(handles->context);
            handles->context = nullptr;
        }
        return;  // tried again at the next frame
    }
    for (const AudioClip* clip : loadedClips) {
        buffers.Add(*clip);
    }
    for (Voice* voice : voices) {
        voice->Attach(buffers, handles->context);
    }
    HoldAudio(isPaused ? 1 : 0);
}

void WebAudio::SetPaused(bool isPaused_) {
    isPaused = isPaused_;
    HoldAudio(isPaused ? 1 : 0);
}

void WebAudio::OnClipLoaded(const AudioClip& clip) {
    loadedClips.push_back(&clip);
    if (handles->context != nullptr) {
        buffers.Add(clip);
    }
}

}  // namespace tt
// clang-format on
