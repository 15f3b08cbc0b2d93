// Ogg Vorbis clips, decoded whole by stb_vorbis: the same code on the desktop and in the browser.
#include <cstddef>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

#include <stb/stb_vorbis.h>

namespace tt {

// Reads the whole file into memory first and leaves the decoding to ReadOggClip, which gets the
// path only for its error messages.
AudioClip LoadOggClip(const std::filesystem::path& file, std::string name, bool isLengthOnly) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + file.string());
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadOggClip(bytes, file, std::move(name), isLengthOnly);
}

// Fills `samples` with interleaved 16-bit values, or, with `isLengthOnly`, sets just the frame
// count and leaves `samples` empty. Failures are thrown with the path in front of the reason.
AudioClip ReadOggClip(std::string_view bytes, const std::filesystem::path& file, std::string name, bool isLengthOnly) {
    const std::string shown = file.string();
    int error = 0;
    // The deleter closes the decoder on every way out, including the throws below. stb_vorbis
    // reads straight from `bytes` without copying them, so they must stay alive until then.
    const std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &error,
                               nullptr),
        &stb_vorbis_close);
    if (vorbis == nullptr) {
        throw std::runtime_error(shown + ": not an Ogg Vorbis file stb_vorbis can decode (error " + std::to_string(error) +
                                 ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    const int channels = info.channels;
    if (channels <= 0 || info.sample_rate == 0) {
        throw std::runtime_error(shown + ": no channels or no sample rate");
    }
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = static_cast<int>(info.sample_rate);
    clip.channels = channels >= 2 ? 2 : 1;
    if (isLengthOnly) {
        clip.frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    } else {
        // Decoded a block at a time; more than two channels keep the first two.
        std::vector<short> block(4096 * static_cast<std::size_t>(clip.channels));
        for (;;) {
            // The capacity passed is in shorts, but the result counts samples per channel. For
            // stereo the block holds 8192 shorts, and a result of 1000 means 2000 shorts to
            // append. Zero means the stream has ended.
            const int got = stb_vorbis_get_samples_short_interleaved(vorbis.get(), clip.channels, block.data(),
                                                                     static_cast<int>(block.size()));
            if (got <= 0) {
                break;
            }
            clip.samples.insert(clip.samples.end(), block.begin(),
                                block.begin() + static_cast<std::ptrdiff_t>(got) * clip.channels);
        }
        clip.frames = clip.samples.size() / static_cast<std::size_t>(clip.channels);
    }
    // Covers both branches: a length that stb_vorbis cannot find comes back as 0 too.
    if (clip.frames == 0) {
        throw std::runtime_error(shown + ": holds no samples");
    }
    return clip;
}

// The extension is compared exactly, so "a.OGG" goes to the WAV reader. `isLengthOnly` matters
// only for Ogg, since LoadWavClip takes no such flag.
AudioClip LoadClipFile(const std::filesystem::path& file, std::string name, bool isLengthOnly) {
    if (file.extension() == ".ogg") {
        return LoadOggClip(file, std::move(name), isLengthOnly);
    }
    return LoadWavClip(file, std::move(name));
}

}  // namespace tt
