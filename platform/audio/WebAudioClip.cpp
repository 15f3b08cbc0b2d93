// LoadWavClip for the browser build, which has no SDL: a reader of RIFF WAVE files with
// 8-, 16-, 24- or 32-bit PCM or 32-bit float samples. More than two channels keep the first two.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/audio/AudioClip.h"

namespace tt {

namespace {

// Reads `size` bytes, at most 4, with the lowest byte first, by starting at the last one and
// shifting: 44 AC 00 00 in hex gives 0xAC44, or 44100. The caller must make sure that the bytes
// are there.
std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Turns one stored sample into 16 bits. `p` must have bits / 8 readable bytes, and `bits` must be
// a size LoadWavClip has let through, as the default case takes 32 for granted.
std::int16_t SampleAt(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float value = 0.0f;
        // Copied bytewise, since `p` need not be aligned for a float.
        std::memcpy(&value, p, sizeof(value));
        // Clamped first, because a value beyond full scale would not fit 16 bits. For example, 0.5
        // becomes 16384 and 1.5 becomes 32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes
            // 0 and 255 becomes 32512.
            return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
        case 16:
            return static_cast<std::int16_t>(p[0] | (p[1] << 8));
        case 24:
            // Keeps the two high bytes, which hold the sign, and drops the low one; the 32-bit
            // case drops two.
            return static_cast<std::int16_t>(p[1] | (p[2] << 8));
        default:
            return static_cast<std::int16_t>(p[2] | (p[3] << 8));
    }
}

}  // namespace

AudioClip LoadWavClip(const std::filesystem::path& file, std::string name) {
    const std::string shown = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + shown);
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error(shown + ": not a WAV file (no RIFF WAVE header)");
    }
    int format = 0;
    int channelCount = 0;
    int rate = 0;
    int bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    // Walks the chunks, each a 4-byte name, a 4-byte size and a body. Chunks with other names are
    // skipped, and "fmt " and "data" may come in either order because nothing is decoded until the
    // walk is over.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // A size that claims more than the file holds is cut to what is left, so a truncated
        // recording still plays up to its end.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            format = static_cast<int>(Little(bytes, body, 2));
            channelCount = static_cast<int>(Little(bytes, body + 2, 2));
            rate = static_cast<int>(Little(bytes, body + 4, 4));
            bits = static_cast<int>(Little(bytes, body + 14, 2));
            if (format == 0xFFFE && available >= 26) {  // WAVE_FORMAT_EXTENSIBLE: the sub-format's tag
                format = static_cast<int>(Little(bytes, body + 24, 2));
            }
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = &bytes[body];
            dataSize = available;
        }
        // Chunk bodies are padded to an even length, and the size does not count the pad byte: a
        // size of 5 moves on by 6.
        at = body + size + (size & 1u);
    }
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat) {
        throw std::runtime_error(shown + ": WAV sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                                 " bits is not PCM or 32-bit float");
    }
    // A rate of 2^31 or more turned negative in the cast above, so it is refused here as well.
    if (channelCount <= 0 || rate <= 0) {
        throw std::runtime_error(shown + ": no channels or no sample rate");
    }
    // Counts all stored channels, including those that are dropped: three channels of 24 bits make
    // 9 bytes.
    const std::size_t frameBytes = static_cast<std::size_t>(channelCount) * static_cast<std::size_t>(bits / 8);
    if (data == nullptr || dataSize < frameBytes) {
        throw std::runtime_error(shown + ": holds no samples");
    }
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = rate;
    clip.channels = channelCount >= 2 ? 2 : 1;
    // The division leaves out an incomplete last frame: 10 bytes in frames of 4 give 2 frames.
    const std::size_t frames = dataSize / frameBytes;
    clip.samples.reserve(frames * static_cast<std::size_t>(clip.channels));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Takes the first one or two channels; stepping by `frameBytes` passes over the others.
        for (int channel = 0; channel < clip.channels; ++channel) {
            clip.samples.push_back(
                SampleAt(data + frame * frameBytes + static_cast<std::size_t>(channel * (bits / 8)), bits, isFloat));
        }
    }
    clip.frames = frames;
    return clip;
}

}  // namespace tt
