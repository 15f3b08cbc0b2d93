// Runs the real executable's headless mode and reads its dump.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tt::test {

struct SimRun {
    int exitCode = -1;
    std::string output;   ///< standard output and standard error together
    std::vector<nlohmann::json> lines;  ///< the dump, header first, outcome last

    const nlohmann::json& Header() const { return lines.front(); }
    const nlohmann::json& Outcome() const { return lines.back(); }
    /// The dumped frames (without header and outcome).
    std::vector<nlohmann::json> Frames() const { return {lines.begin() + 1, lines.end() - 1}; }
};

/// A fresh folder for one test's files.
std::filesystem::path TempDir(const std::string& name);
/// Writes `text` to `path`.
void WriteFile(const std::filesystem::path& path, const std::string& text);
/// Runs `tosstide <arguments>`; with `dump` set, adds `--dump` and reads the file back.
SimRun RunTosstide(const std::vector<std::string>& arguments, const std::filesystem::path& dump = {});

}  // namespace tt::test
