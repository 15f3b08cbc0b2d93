/*
 * Turns float samples into a mono WAV file: a header of fixed layout with format, fact and data
 * chunks, then the samples as raw bit patterns. Multi-byte numbers go out through PutLittle,
 * lowest byte first, whatever the machine's own byte order.
 */
#include "app/session/MixWav.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace tt {

namespace {

void PutLittle(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

void WriteFloatWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error(file.string() + ": cannot write the mix");
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    // Float samples take the longer format chunk and a fact chunk with the sample count.
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of "WAVE", 8 + 18 of format chunk, 8 + 4 of
    // fact chunk and 8 of data header make 50, and then the samples.
    PutLittle(out, 50 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittle(out, 18, 4);
    PutLittle(out, 3, 2);  // IEEE float
    PutLittle(out, 1, 2);  // one channel
    PutLittle(out, rate, 4);
    PutLittle(out, rate * 4, 4);
    PutLittle(out, 4, 2);
    PutLittle(out, 32, 2);
    PutLittle(out, 0, 2);
    out.write("fact", 4);
    PutLittle(out, 4, 4);
    PutLittle(out, static_cast<std::uint32_t>(samples.size()), 4);
    out.write("data", 4);
    PutLittle(out, dataBytes, 4);
    for (float sample : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof(bits));
        PutLittle(out, bits, 4);
    }
    // A stream that failed stays failed, so one check after the loop also covers the header's
    // writes.
    if (!out) {
        throw std::runtime_error(file.string() + ": cannot write the mix");
    }
}

}  // namespace tt
