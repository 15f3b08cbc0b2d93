/*
 * Loads a WAV file through SDL in one pass: decode, check, convert to 16-bit samples in native
 * byte order, then copy whole frames into the clip. Every failure throws with the file's path in
 * front, so a clip that is returned has at least one frame.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace tt {

AudioClip LoadWavClip(const std::filesystem::path& file, std::string name) {
    const std::string shown = file.string();
    SDL_RWops* stream = SDL_RWFromFile(shown.c_str(), "rb");
    if (stream == nullptr) {
        throw std::runtime_error("cannot open " + shown + ": " + SDL_GetError());
    }
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, on failure too, so no path here closes it.
    if (SDL_LoadWAV_RW(stream, 1, &wavFormat, &data, &length) == nullptr) {
        throw std::runtime_error(shown + ": not a WAV file SDL can read: " + SDL_GetError());
    }
    // From here on SDL's buffer is freed on every exit, including the throws below.
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(data, &SDL_FreeWAV);
    const int channels = wavFormat.channels >= 2 ? 2 : 1;
    if (wavFormat.channels == 0 || wavFormat.freq <= 0) {
        throw std::runtime_error(shown + ": no channels or no sample rate");
    }
    if (length == 0 || data == nullptr) {
        throw std::runtime_error(shown + ": holds no samples");
    }

    // The rate is the same on both sides, so only sample format and channel count can change.
    SDL_AudioCVT convert{};
    const int needed = SDL_BuildAudioCVT(&convert, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                                         static_cast<Uint8>(channels), wavFormat.freq);
    if (needed < 0) {
        throw std::runtime_error(shown + ": cannot convert its samples: " + SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: len_mult
    // times the input.
    std::vector<Uint8> bytes(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    std::memcpy(bytes.data(), data, length);
    std::size_t converted = length;
    // 0 means the data already has the target format, and the copied bytes are used as they are.
    if (needed == 1) {
        convert.buf = bytes.data();
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) != 0) {
            throw std::runtime_error(shown + ": cannot convert its samples: " + SDL_GetError());
        }
        converted = static_cast<std::size_t>(convert.len_cvt);
    }

    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = wavFormat.freq;
    clip.channels = channels;
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
    // Dividing first drops a partial last frame: 10 stereo bytes at 4 per frame give 2 frames, so
    // 4 samples.
    clip.samples.resize(converted / frameBytes * static_cast<std::size_t>(channels));
    if (clip.samples.empty()) {
        throw std::runtime_error(shown + ": holds no samples");
    }
    std::memcpy(clip.samples.data(), bytes.data(), clip.samples.size() * sizeof(std::int16_t));
    clip.frames = clip.samples.size() / static_cast<std::size_t>(channels);
    return clip;
}

}  // namespace tt
