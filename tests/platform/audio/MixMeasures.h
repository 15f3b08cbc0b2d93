// Listening to a rendered mix: loudness, zero crossings, and test clips written as WAV files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

namespace tt::test {

// Reduces a rendered mix to single numbers a test can compare, and makes the clips and folders
// such a test plays from. Sine produces samples, WriteWav encodes them in memory and saves them in
// one write, and TempFolder keeps the files until it is destroyed. The measures treat a mix as one
// flat run of samples, so durations and rates come out right for a single channel.
inline float Peak(std::span<const float> mix) {
    float peak = 0.0f;
    for (float sample : mix) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

inline float Rms(std::span<const float> mix) {
    // Summed in double, since a float total would lose the small squares of a long mix.
    double sum = 0.0;
    for (float sample : mix) {
        sum += static_cast<double>(sample) * sample;
    }
    return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
}

/// Sign changes per second, for a pitch's measure.
inline double ZeroCrossingRate(std::span<const float> mix, int sampleRate) {
    int crossings = 0;
    for (std::size_t i = 1; i < mix.size(); ++i) {
        // Zero counts as positive, so -0.1, 0, 0.1 is one crossing. A full cycle crosses twice: a
        // 440 Hz sine measures about 880.
        crossings += (mix[i - 1] < 0.0f) != (mix[i] < 0.0f) ? 1 : 0;
    }
    return mix.empty() ? 0.0 : crossings * static_cast<double>(sampleRate) / static_cast<double>(mix.size());
}

/// Seconds from the first to the last sample louder than `threshold`, 0 when none is.
inline double SoundingSeconds(std::span<const float> mix, int sampleRate, float threshold = 1e-3f) {
    std::size_t first = mix.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        if (std::fabs(mix[i]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    // The + 1 counts the last sample too: 100 through 299 are 200 samples. Quiet stretches in
    // between count as sounding.
    return first > last ? 0.0 : static_cast<double>(last - first + 1) / sampleRate;
}

/// A sine of `frequency` and `amplitude` for `seconds`, as samples of -1..1.
inline std::vector<float> Sine(double frequency, double seconds, float amplitude, int sampleRate) {
    // Rounded, because a product just under a whole number would lose a sample if truncated.
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / sampleRate));
    }
    return samples;
}

enum class WavFormat { U8, S16, F32 };

/// Writes `samples` (interleaved when `channels` is 2) as a WAV file of the given format.
inline void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate, int channels = 1,
                     WavFormat format = WavFormat::S16) {
    const int bytesPerSample = format == WavFormat::U8 ? 1 : format == WavFormat::S16 ? 2 : 4;
    std::vector<char> data;
    // Emits the low byte first, as WAV requires, whatever the byte order of the machine.
    auto put = [&data](std::uint32_t value, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            data.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
        }
    };
    for (float sample : samples) {
        // Without the clamp a sample of 1.5 would become 49151, which does not fit 16 bits and
        // would turn negative.
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        if (format == WavFormat::U8) {
            // Eight-bit WAV is unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255.
            put(static_cast<std::uint32_t>(std::lround(clamped * 127.0f) + 128), 1);
        } else if (format == WavFormat::S16) {
            // Going through int16_t keeps the two's complement pattern: -1 becomes -32767, stored
            // as 0x8001.
            put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))), 2);
        } else {
            std::uint32_t bits = 0;
            static_assert(sizeof(bits) == sizeof(clamped));
            std::memcpy(&bits, &clamped, sizeof(bits));
            put(bits, 4);
        }
    }
    std::vector<char> out;
    auto word = [&out](std::uint32_t value, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
        }
    };
    auto tag = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
    tag("RIFF");
    // Counts all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, then the data.
    word(static_cast<std::uint32_t>(36 + data.size()), 4);
    tag("WAVE");
    tag("fmt ");
    word(16, 4);
    // WAV's format code: 3 is IEEE float, 1 is integer PCM.
    word(format == WavFormat::F32 ? 3 : 1, 2);
    word(static_cast<std::uint32_t>(channels), 2);
    word(static_cast<std::uint32_t>(sampleRate), 4);
    word(static_cast<std::uint32_t>(sampleRate * channels * bytesPerSample), 4);
    word(static_cast<std::uint32_t>(channels * bytesPerSample), 2);
    word(static_cast<std::uint32_t>(8 * bytesPerSample), 2);
    tag("data");
    word(static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    std::ofstream(file, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

/// A fresh folder under the system's temporary one, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left. Two live objects of one
        // name in one process would share the folder, so their names must differ.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path path;
};

}  // namespace tt::test
