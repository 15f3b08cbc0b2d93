// OpenAL Soft: the system's output device, or its loopback device, which renders the mix into
// memory on request (for tests and for `sim --audio loopback`).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AlVoice.h"
#include "platform/audio/AudioDevice.h"

namespace tt {

class OpenAlAudio final : public AudioDevice {
public:
    /// The default output device; null, with the reason in `error`, when there is none or it fails.
    static std::unique_ptr<OpenAlAudio> OpenDefault(std::filesystem::path clipFolder, std::string* error);
    /// The loopback device: one channel of float samples at `sampleRate`, rendered by Advance
    /// or Render. Null, with the reason in `error`, when OpenAL cannot make one.
    static std::unique_ptr<OpenAlAudio> OpenLoopback(std::filesystem::path clipFolder, int sampleRate, std::string* error);
    ~OpenAlAudio() override;

    const char* Kind() const override { return isLoopback ? "loopback" : "device"; }
    std::unique_ptr<AudioSource> CreateSource() override;
    /// Loopback: renders the samples of `seconds` (kept to the sample across calls); a real
    /// device checks that it is still there.
    void Advance(double seconds) override;
    MixLevel LastMixLevel() const override { return lastLevel; }
    void SetPaused(bool isPaused) override;

    /// Loopback only: renders the next `frames` samples of the mix now.
    std::vector<float> Render(std::size_t frames);
    int SampleRate() const { return sampleRate; }
    int MixSampleRate() const override { return sampleRate; }
    /// Loopback: keeps every sample Advance renders from now on, or stops keeping them.
    void SetCapturing(bool isCapturingNow) override { isCapturing = isCapturingNow; }
    const std::vector<float>& Captured() const override { return captured; }

private:
    struct Handles;
    OpenAlAudio(std::filesystem::path clipFolder, std::unique_ptr<Handles> handles, bool isLoopback, int sampleRate);
    void OnClipLoaded(const AudioClip& clip) override;
    std::vector<float> RenderNow(std::size_t frames);
    void MakeCurrent() const;

    std::unique_ptr<Handles> handles;
    AlClipBuffers buffers;
    bool isLoopback = false;
    bool isLost = false;
    bool isCapturing = false;
    int sampleRate = 0;
    long long renderedFrames = 0;  // by Advance, which keeps to the sample of the seconds advanced
    double advancedSeconds = 0.0;
    MixLevel lastLevel;
    std::vector<float> captured;
};

}  // namespace tt
