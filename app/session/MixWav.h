// The loopback mix as a file a person can listen to and a test can read.
#pragma once

#include <filesystem>
#include <vector>

namespace tt {

/// Writes mono 32-bit float samples as a WAV file (values beyond -1..1 kept, so clipping
/// shows). Throws std::runtime_error naming the file when it cannot be written.
void WriteFloatWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

}  // namespace tt
