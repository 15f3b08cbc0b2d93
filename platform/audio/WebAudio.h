// The browser's sound: emscripten's OpenAL on Web Audio. Browsers keep the audio context
// suspended until a user gesture; a touchstart is not one, so the page resumes it on the
// first touchend or pointerup (and keydown), which this device listens for itself.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AlVoice.h"
#include "platform/audio/AudioDevice.h"

namespace tt {

class WebAudio final : public AudioDevice {
public:
    /// The page's output; null, with the reason in `error`, when the browser has no Web Audio.
    static std::unique_ptr<WebAudio> Open(std::filesystem::path clipFolder, std::string* error);
    ~WebAudio() override;

    const char* Kind() const override { return "device"; }
    std::unique_ptr<AudioSource> CreateSource() override;
    /// Suspends the audio context while the game is paused or the tab is hidden.
    void SetPaused(bool isPaused) override;

private:
    struct Handles;
    WebAudio(std::filesystem::path clipFolder, std::unique_ptr<Handles> handles);
    void OnClipLoaded(const AudioClip& clip) override;

    std::unique_ptr<Handles> handles;
    AlClipBuffers buffers;
};

}  // namespace tt
