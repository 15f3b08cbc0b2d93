// A short fingerprint of a content file, so that a recording can say which content it was made on.
#pragma once

#include <filesystem>
#include <string>

namespace tt {

/// "fnv1a64:" and 16 hex digits of the file's bytes; empty when the file cannot be read.
std::string ContentFileHash(const std::filesystem::path& file);

}  // namespace tt
