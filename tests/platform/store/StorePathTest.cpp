// Where the store lives by default, from the environment.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/StorePath.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

// Checks which file DefaultStorePath names under different settings of three environment
// variables. The environment belongs to the whole process, so the fixture saves the variables
// before a test and restores them afterwards. An empty optional stands for an unset variable, kept
// apart from one set to an empty string. One test walks a table of settings; the other unsets all
// three and checks just the shape of the path, since the folder then depends on the account
// running it.
constexpr const char* variables[] = {"TOSSTIDE_STORE", "XDG_DATA_HOME", "HOME"};

// Saves the variables the path depends on and puts them back afterwards.
class StorePathTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(variables[i]);
            // Copies the text, because the pointer from getenv may not survive a later setenv.
            // Null has to become nullopt, as a std::string cannot be built from it.
            saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            Put(variables[i], saved[i]);
        }
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value) {
            // The final 1 makes setenv replace a value that is already there.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> saved[3];
};

struct PathCase {
    const char* name;
    std::optional<std::string> store, dataHome, home;
    fs::path expected;
};

TEST_F(StorePathTest, EnvironmentPicksTheFile) {
    const PathCase cases[] = {
        {"TOSSTIDE_STORE wins", "/tmp/mine.db", "/data", "/home/ada", "/tmp/mine.db"},
        {"a relative TOSSTIDE_STORE is kept as given", "saves/mine.db", "/data", "/home/ada", "saves/mine.db"},
        {"XDG_DATA_HOME", std::nullopt, "/data", "/home/ada", "/data/tosstide/store.sqlite3"},
        {"empty TOSSTIDE_STORE is ignored", "", "/data", "/home/ada", "/data/tosstide/store.sqlite3"},
        {"HOME", std::nullopt, std::nullopt, "/home/ada", "/home/ada/.local/share/tosstide/store.sqlite3"},
        {"empty XDG_DATA_HOME is ignored", std::nullopt, "", "/home/ada", "/home/ada/.local/share/tosstide/store.sqlite3"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "data", "/home/ada",
         "/home/ada/.local/share/tosstide/store.sqlite3"},
    };
    for (const PathCase& pathCase : cases) {
        SCOPED_TRACE(pathCase.name);
        // All three are written for each row, unset ones included; otherwise the first row's
        // /tmp/mine.db would still win in the third.
        Put("TOSSTIDE_STORE", pathCase.store);
        Put("XDG_DATA_HOME", pathCase.dataHome);
        Put("HOME", pathCase.home);
        EXPECT_EQ(DefaultStorePath(), pathCase.expected);
    }
}

TEST_F(StorePathTest, WithoutHomeTheUserDatabaseGivesTheFolder) {
    unsetenv("TOSSTIDE_STORE");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const fs::path path = DefaultStorePath();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.filename(), "store.sqlite3");
    EXPECT_EQ(path.parent_path().filename(), "tosstide");
}

}  // namespace
}  // namespace tt::test
