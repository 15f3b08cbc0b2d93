// The browser's sound: emscripten's OpenAL on Web Audio. Browsers hold an audio context back
// until a user gesture (a touchstart is none; a touchend, pointerup or keydown is), so the
// context is made at the first frame after one, and resumed on later gestures should the
// browser suspend it. Sources made before it keep their settings until then.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
    /// Makes the audio context once the page has had a gesture.
    void Advance(double seconds) override;
    /// Suspends the audio context while the game is paused or the tab is hidden.
    void SetPaused(bool isPaused) override;

private:
    struct Handles;
    class Voice;
    WebAudio(std::filesystem::path clipFolder, std::unique_ptr<Handles> handles);
    void OnClipLoaded(const AudioClip& clip) override;

    std::unique_ptr<Handles> handles;
    AlClipBuffers buffers;
    std::vector<const AudioClip*> loadedClips;  ///< for the buffers of a context made later
    std::vector<Voice*> voices;
    bool isPaused = false;
};

}  // namespace tt
