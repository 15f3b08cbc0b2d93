/*
 * Keeps one process-wide set of expected paths. Nothing reports a file's arrival, so both queries
 * look on disk and erase what they find there, which means that asking also changes the set.
 */
#include "platform/core/ArrivingFiles.h"

#include <set>

namespace tt {

namespace {

std::set<std::string>& Expected() {
    static std::set<std::string> expected;
    return expected;
}

// Works on the text alone: "/content/a/../b.json" and "/content/b.json" give one key, but a
// relative and an absolute path to the same file stay two.
std::string KeyOf(const std::filesystem::path& file) { return file.lexically_normal().generic_string(); }

}  // namespace

void ExpectFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        Expected().insert(KeyOf(file));
    }
}

bool IsFileArriving(const std::filesystem::path& file) {
    std::set<std::string>& expected = Expected();
    if (expected.empty()) {
        return false;
    }
    const auto found = expected.find(KeyOf(file));
    if (found == expected.end()) {
        return false;
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        expected.erase(found);
        return false;
    }
    return true;
}

bool AreFilesArriving() {
    std::set<std::string>& expected = Expected();
    std::error_code error;
    // A package comes in whole between two frames, so the first one still missing tells.
    while (!expected.empty() && std::filesystem::is_regular_file(*expected.begin(), error)) {
        expected.erase(expected.begin());
    }
    return !expected.empty();
}

void ClearExpectedFiles() { Expected().clear(); }

}  // namespace tt
