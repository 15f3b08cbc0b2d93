// Decoded sound data: 16-bit samples, interleaved when there are two channels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tt {

struct AudioClip {
    std::string name;  ///< as content names it ("sounds/Throw.wav")
    int sampleRate = 0;
    int channels = 0;  ///< 1 or 2
    std::vector<std::int16_t> samples;

    std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0; }
};

/// Reads a WAV file (any PCM or float format SDL reads, mono or more channels) and converts
/// it to 16-bit mono or stereo at its own rate. Throws std::runtime_error naming the file and
/// the fault.
AudioClip LoadWavClip(const std::filesystem::path& file, std::string name);

}  // namespace tt
