// Decoded sound data: 16-bit samples, interleaved when there are two channels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

struct AudioClip {
    std::string name;  ///< as content names it ("sounds/Throw.ogg")
    int sampleRate = 0;
    int channels = 0;  ///< 1 or 2
    /// Empty when only the clip's length was read (a device that plays nothing).
    std::vector<std::int16_t> samples;
    std::size_t frames = 0;

    std::size_t FrameCount() const { return frames; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0; }
};

/// Reads a WAV file (any PCM or float format SDL reads, mono or more channels) and converts
/// it to 16-bit mono or stereo at its own rate. Throws std::runtime_error naming the file and
/// the fault.
AudioClip LoadWavClip(const std::filesystem::path& file, std::string name);

/// Reads an Ogg Vorbis file (stb_vorbis) as 16-bit mono or stereo; more channels keep the
/// first two. Throws std::runtime_error naming the file and the fault.
/// With `isLengthOnly` the samples are left out: only the rate, the channels and the length
/// are read, which takes no decoding.
AudioClip LoadOggClip(const std::filesystem::path& file, std::string name, bool isLengthOnly = false);

/// The same from the file's bytes, already read; `file` names it in messages.
AudioClip ReadOggClip(std::string_view bytes, const std::filesystem::path& file, std::string name,
                      bool isLengthOnly = false);

/// An ".ogg" file as Ogg Vorbis, anything else as WAV.
AudioClip LoadClipFile(const std::filesystem::path& file, std::string name, bool isLengthOnly = false);

}  // namespace tt
