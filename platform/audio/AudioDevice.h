// Where sources sound: a real output device, OpenAL's loopback device that renders the mix
// into memory, or a silent device that keeps time without output. Clips are read from the
// content folder once and shared by every source that plays them.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLengthCache.h"

namespace tt {

/// The loudness of a stretch of the mix, samples of -1..1.
struct MixLevel {
    float peak = 0.0f;
    float rms = 0.0f;
};

class AudioDevice {
public:
    explicit AudioDevice(std::filesystem::path clipFolder);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice();

    /// "device", "loopback" or "silent".
    virtual const char* Kind() const = 0;

    /// The clip under the clip folder ("sounds/Throw.wav"), decoded on first use. Throws
    /// std::runtime_error naming the file and the fault, or the name when it leaves the folder.
    std::shared_ptr<const AudioClip> Clip(std::string_view name);
    /// True while the clip's file is on its way (see ArrivingFiles); Clip throws FileArriving then.
    bool IsClipArriving(std::string_view name) const;
    /// A new source on this device; the device must outlive it.
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;

    /// Lets `seconds` of sound go by: the loopback device renders them, the silent device moves
    /// its sources on; a real device plays on its own and ignores this.
    virtual void Advance(double seconds) { (void)seconds; }
    /// The loudness of what the last Advance rendered (the loopback device only).
    virtual MixLevel LastMixLevel() const { return {}; }
    /// Keeps every sample Advance renders from now on (the loopback device only), or stops.
    virtual void SetCapturing(bool isCapturing) { (void)isCapturing; }
    /// The samples kept while capturing: one channel of -1..1 at MixSampleRate().
    virtual const std::vector<float>& Captured() const {
        static const std::vector<float> none;
        return none;
    }
    virtual int MixSampleRate() const { return 0; }
    /// Holds every source where it is (the game paused or in the background), or goes on.
    virtual void SetPaused(bool isPaused) { (void)isPaused; }

    /// A device that only keeps time looks its clips' lengths up here first, and keeps there
    /// what it reads. Before the first clip.
    void UseLengthCache(std::shared_ptr<ClipLengthCache> cache) { lengthCache = std::move(cache); }

    /// Empty when `name` is a relative path inside the clip folder, else what is wrong with it.
    static std::string ClipNameFault(std::string_view name);

protected:
    /// False for a device that only keeps time: its clips need their length, not their samples.
    virtual bool PlaysSamples() const { return true; }
    /// A clip was decoded: a backend that keeps its own copy of the samples makes it now.
    virtual void OnClipLoaded(const AudioClip& clip) { (void)clip; }

private:
    AudioClip LengthOnly(const std::filesystem::path& file, std::string name);

    std::filesystem::path clipFolder;
    std::shared_ptr<ClipLengthCache> lengthCache;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
};

}  // namespace tt
