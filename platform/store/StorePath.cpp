/*
 * Builds the default store path by trying sources in a fixed order and returning at the first that
 * gives one. It only reads the environment and the user database; it creates no folder and checks
 * no file.
 */
#include "platform/store/StorePath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tt {

namespace {

constexpr const char* storeFileName = "store.sqlite3";

// Unset and empty variables both come back as "", so callers need one test for either.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFromUserDatabase() {
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, hence the fallback size.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry yields return code 0 and a null result, so both are checked. pw_dir
    // points into buffer, so it must be copied into the returned string before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_dir) {
        return {};
    }
    return result->pw_dir;
}

}  // namespace

std::filesystem::path DefaultStorePath() {
    if (std::string file = Environment("TOSSTIDE_STORE"); !file.empty()) {
        return file;
    }
    // An empty path is not absolute, so an unset variable falls through to the home folder too.
    if (std::filesystem::path dataHome = Environment("XDG_DATA_HOME"); dataHome.is_absolute()) {
        return dataHome / "tosstide" / storeFileName;
    }
    std::string home = Environment("HOME");
    if (home.empty()) {
        home = HomeFromUserDatabase();
    }
    if (home.empty()) {
        return {};
    }
    return std::filesystem::path(home) / ".local" / "share" / "tosstide" / storeFileName;
}

}  // namespace tt
