// Every input the fuzzers start from or ever crashed on, replayed in every build (GCC, ASan and
// UBSan here): each must end in a clear error or play on, never crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (fs::is_directory(dir)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzRegression, TheContentLoaderTakesEveryKeptInput) {
    // The seeds: each content file as it is, numbered as the fuzzer's content copy numbers them,
    // each played for a few frames as the played-content target does.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TT_CONTENT_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            names.push_back(entry.path().lexically_relative(TT_CONTENT_DIR).generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        std::vector<std::uint8_t> input = ReadBytes(fs::path(TT_CONTENT_DIR) / names[i]);
        input.insert(input.begin(), static_cast<std::uint8_t>(i));
        fuzz::FeedPlayedContent(input);
    }
    for (const fs::path& file : FilesIn(fs::path(TT_FUZZ_DIR) / "regressions" / "content")) {
        SCOPED_TRACE(file.string());
        fuzz::FeedContent(ReadBytes(file));
    }
    for (const fs::path& file : FilesIn(fs::path(TT_FUZZ_DIR) / "regressions" / "content_play")) {
        SCOPED_TRACE(file.string());
        fuzz::FeedPlayedContent(ReadBytes(file));
    }
}

TEST(FuzzRegression, TheScriptParserTakesEveryKeptInput) {
    for (const char* kept : {"corpus/script", "regressions/script"}) {
        for (const fs::path& file : FilesIn(fs::path(TT_FUZZ_DIR) / kept)) {
            SCOPED_TRACE(file.string());
            fuzz::FeedScript(ReadBytes(file));
        }
    }
}

}  // namespace
}  // namespace tt::test
