#include "platform/audio/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>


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
            } else if (!Module.isAudioHeld && Module.hasGesture()) {
                context.audioCtx.resume().catch(() => {});
            }
        }
    });
    // Before the first gesture a resume is refused, and the browser warns of each try.
    Module.hasGesture = () => !navigator.userActivation || navigator.userActivation.hasBeenActive;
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
        if (!isHeld && context.audioCtx.state === 'suspended' && Module.hasGesture()) context.audioCtx.resume().catch(() => {});
    }
});

}  // namespace

struct WebAudio::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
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
    buffers.DeleteAll();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(handles->context);
    alcCloseDevice(handles->device);
}

std::unique_ptr<AudioSource> WebAudio::CreateSource() { return std::make_unique<AudioSource>(std::make_unique<AlVoice>(buffers, handles->context)); }

void WebAudio::SetPaused(bool isPaused) { HoldAudio(isPaused ? 1 : 0); }

void WebAudio::OnClipLoaded(const AudioClip& clip) { buffers.Add(clip); }

}  // namespace tt
