/*
 * Plays clips through OpenAL Soft, on one of two kinds of device that share the same class. Either
 * factory opens a device and a context, hands both to the object in `Handles` and makes the
 * context current; on failure it closes what it opened and returns null. Loaded clips go into
 * `buffers`, which the voices made by CreateSource refer to. On a real device Advance only watches
 * the connection, while on loopback it is the clock: it renders the frames due, measures their
 * level and captures them if asked. Calls that work on the current context go through MakeCurrent
 * first.
 */
#include "platform/audio/OpenAlAudio.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tt {

// Defined here so that the header needs no OpenAL types. `canPause` is set only by OpenDefault, so
// SetPaused does nothing on a loopback device.
struct OpenAlAudio::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool canPause = false;
};

namespace {

/// OpenAL Soft and ALSA write several lines of their own while they look for a device that is
/// not there; we say it in one line instead, so they are kept quiet while a device opens.
class QuietStderr {
public:
    QuietStderr() {
        // The last argument 0 keeps a log level that is already set in the environment.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Text still buffered has to leave before the descriptor changes, or it would end up in
        // /dev/null.
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // Redirects only when the old descriptor was saved, because otherwise the destructor could
        // not bring stderr back.
        if (saved >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        // dup2 made STDERR_FILENO a copy of its own, so this descriptor is no longer needed.
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

}  // namespace

OpenAlAudio::OpenAlAudio(std::filesystem::path clipFolder, std::unique_ptr<Handles> handles_, bool isLoopback_,
                         int sampleRate_)
    : AudioDevice(std::move(clipFolder)), handles(std::move(handles_)), isLoopback(isLoopback_), sampleRate(sampleRate_) {}

std::unique_ptr<OpenAlAudio> OpenAlAudio::OpenDefault(std::filesystem::path clipFolder, std::string* error) {
    auto handles = std::make_unique<Handles>();
    {
        // The inner scope ends the silence as soon as the device and context have been tried, so
        // later messages reach stderr again.
        const QuietStderr quiet;
        handles->device = alcOpenDevice(nullptr);
        if (handles->device != nullptr) {
            handles->context = alcCreateContext(handles->device, nullptr);
        }
    }
    if (handles->device == nullptr || handles->context == nullptr) {
        if (error != nullptr) {
            *error = handles->device == nullptr ? "no audio output device" : "the audio output device does not start";
        }
        // The device can be open although its context failed, and nothing owns it yet: Handles has
        // no destructor that would close it.
        if (handles->device != nullptr) {
            alcCloseDevice(handles->device);
        }
        return nullptr;
    }
    handles->canPause = alcIsExtensionPresent(handles->device, "ALC_SOFT_pause_device") == ALC_TRUE;
    ALCint frequency = 0;
    // No rate was requested above, so the one the device actually mixes at is read back for
    // SampleRate.
    alcGetIntegerv(handles->device, ALC_FREQUENCY, 1, &frequency);
    auto device = std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(clipFolder), std::move(handles), false, frequency));
    device->MakeCurrent();
    return device;
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::OpenLoopback(std::filesystem::path clipFolder, int sampleRate,
                                                       std::string* error) {
    // Shared by the failures below. The caller passes the loopback device once it is open, so that
    // it is closed, and null before that.
    auto fail = [&](const char* why, ALCdevice* device) -> std::unique_ptr<OpenAlAudio> {
        if (error != nullptr) {
            *error = why;
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
        return nullptr;
    };
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        return fail("OpenAL has no loopback device (ALC_SOFT_loopback)", nullptr);
    }
    ALCdevice* loopback = alcLoopbackOpenDeviceSOFT(nullptr);
    if (loopback == nullptr) {
        return fail("OpenAL cannot open its loopback device", nullptr);
    }
    // Asked before the context is made, so that an unsupported rate gets its own message.
    if (alcIsRenderFormatSupportedSOFT(loopback, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        return fail("OpenAL's loopback device cannot render mono float samples at this rate", loopback);
    }
    // No limiter: the mix comes out exactly as the sources add up.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,           ALC_FREQUENCY, sampleRate,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,     0};
    ALCcontext* context = alcCreateContext(loopback, attributes);
    if (context == nullptr) {
        return fail("OpenAL's loopback device does not start", loopback);
    }
    auto handles = std::make_unique<Handles>();
    handles->device = loopback;
    handles->context = context;
    auto device = std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(clipFolder), std::move(handles), true, sampleRate));
    device->MakeCurrent();
    return device;
}

// The order matters: deleting the buffers needs a current context, a context must not be current
// when it is destroyed, and the device can close only after its context is gone.
OpenAlAudio::~OpenAlAudio() {
    MakeCurrent();
    buffers.DeleteAll();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(handles->context);
    alcCloseDevice(handles->device);
}

std::unique_ptr<AudioSource> OpenAlAudio::CreateSource() {
    return std::make_unique<AudioSource>(std::make_unique<AlVoice>(buffers, handles->context));
}

void OpenAlAudio::Advance(double seconds) {
    if (!isLoopback) {
        ALCint isConnected = ALC_TRUE;
        alcGetIntegerv(handles->device, ALC_CONNECTED, 1, &isConnected);
        // `isLost` stays set, so the message is printed once and not at each later call.
        if (isConnected == ALC_FALSE && !isLost) {
            isLost = true;
            std::fprintf(stderr, "tosstide: the audio output device is gone; the game goes on without sound\n");
        }
        return;
    }
    // Rounds the total time instead of each step, so rounding errors do not add up. At 44100 Hz,
    // steps of 1/128 s are 344.53 frames each: the totals round to 345, 689 and 1034, so the calls
    // render 345, 344 and 345 frames. Rounding each step alone would give 1035.
    advancedSeconds += seconds;
    const long long target = std::llround(advancedSeconds * sampleRate);
    const long long frames = target - renderedFrames;
    // A step too short for a new frame reports silence as its level, but its time stays in
    // `advancedSeconds` and counts towards the next call. Leaving here also keeps the division by
    // `mix.size()` below from being one by zero.
    if (frames <= 0) {
        lastLevel = {};
        return;
    }
    const std::vector<float> mix = RenderNow(static_cast<std::size_t>(frames));
    renderedFrames = target;
    double sumOfSquares = 0.0;
    MixLevel level;
    // The peak is the largest absolute sample and the RMS the root of the mean square: samples 1,
    // 0, 0, 0 give a peak of 1 and an RMS of 0.5.
    for (float sample : mix) {
        level.peak = std::max(level.peak, std::fabs(sample));
        sumOfSquares += static_cast<double>(sample) * sample;
    }
    level.rms = static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(mix.size())));
    lastLevel = level;
    if (isCapturing) {
        captured.insert(captured.end(), mix.begin(), mix.end());
    }
}

void OpenAlAudio::SetPaused(bool isPaused) {
    if (!handles->canPause) {
        return;
    }
    if (isPaused) {
        alcDevicePauseSOFT(handles->device);
    } else {
        alcDeviceResumeSOFT(handles->device);
    }
}

// Moves the mix on without touching `renderedFrames`, the level or the capture, so these frames
// come on top of those Advance renders.
std::vector<float> OpenAlAudio::Render(std::size_t frames) {
    assert(isLoopback && "only the loopback device renders on request");
    return RenderNow(frames);
}

std::vector<float> OpenAlAudio::RenderNow(std::size_t frames) {
    // One float per frame is enough because OpenLoopback asks for a mono context; more channels
    // would write past the end.
    std::vector<float> mix(frames);
    MakeCurrent();
    alcRenderSamplesSOFT(handles->device, mix.data(), static_cast<ALCsizei>(frames));
    return mix;
}

// OpenAL's buffer calls act on the current context, so it is set before the clip is added.
void OpenAlAudio::OnClipLoaded(const AudioClip& clip) {
    MakeCurrent();
    buffers.Add(clip);
}

void OpenAlAudio::MakeCurrent() const { MakeAlContextCurrent(handles->context); }

}  // namespace tt
