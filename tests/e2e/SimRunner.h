// Runs the real executable's headless mode and reads its dump.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tt::test {

struct SimRun {
    int exitCode = -1;
    std::string output;                 ///< standard output and standard error together
    std::vector<nlohmann::json> lines;  ///< the dump, header first, outcome last

    const nlohmann::json& Header() const { return lines.front(); }
    const nlohmann::json& Outcome() const { return lines.back(); }
    /// The dumped frames (without header and outcome), a view into `lines`.
    std::span<const nlohmann::json> Frames() const { return std::span(lines).subspan(1, lines.size() - 2); }
};

/// A fresh folder for one test's files.
std::filesystem::path TempDir(const std::string& name);
/// Writes `text` to `path`.
void WriteFile(const std::filesystem::path& path, const std::string& text);
/// Runs `tosstide <arguments>`; with `dump` set, adds `--dump` and reads the file back. With
/// `standardOutput` set, standard output goes to that file and `output` holds standard error.
SimRun RunTosstide(const std::vector<std::string>& arguments, const std::filesystem::path& dump = {},
                   const std::filesystem::path& standardOutput = {});

}  // namespace tt::test
