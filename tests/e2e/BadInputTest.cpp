// One table of bad input from outside (options, scripts, store values, nicknames) with what each
// gets: a clear error naming what is wrong, or a safe value the game plays on with; and in every
// case the player's store keeps what it held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "SimRunner.h"
#include "platform/store/SqliteStore.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;  // after "sim --store FILE --dump FILE"
    int exitCode;
    std::string expected;  // in the output (errors) or the dump (safe values)
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BadInput, EachGetsAClearErrorOrASafeValueAndNothingIsLost) {
    const auto dir = TempDir("bad-input");
    WriteFile(dir / "object.json", R"({"frame": 1})");
    WriteFile(dir / "negative.json", R"([{"frame": -1, "type": "call", "name": "StartGame"}])");
    WriteFile(dir / "unknown.json", R"([{"frame": 1, "type": "call", "name": "DeleteSave"}])");
    WriteFile(dir / "nan.json", R"([{"frame": 1, "type": "press", "x": "NaN", "y": 1}])");
    WriteFile(dir / "big.json", "[" + std::string(17 << 20, ' ') + "]");
    const std::string script = "--script";
    const std::string frames[] = {"--frames", "3"};
    const BadInputCase cases[] = {
        // Options: refused with exit code 2 and what is wrong
        {"a negative frame count", {"--frames", "-1"}, 2, "option '--frames' needs a count, 0 or more"},
        {"a zero frame time", {"--frames", "1", "--dt", "0"}, 2, "option '--dt' needs a frame time above 0"},
        {"a seed that is no number", {"--frames", "1", "--seed", "x"}, 2, "option '--seed' needs a whole number"},
        {"an empty screen", {"--frames", "1", "--screen", "0x0"}, 2, "option '--screen' needs WIDTHxHEIGHT"},
        {"a negative level", {"--frames", "1", "--level", "-3"}, 2, "option '--level' needs a level number"},
        {"a level beyond the list", {"--frames", "1", "--level", "99"}, 1, "option '--level' 99 is beyond"},
        {"a set without a key", {"--frames", "1", "--set", "=3"}, 2, "option '--set' needs KEY=VALUE"},
        // Scripts: refused with the file, the place and the fault
        // An object is a recorded script, whose keys are few and known.
        {"a script that is one event, not a list",
         {frames[0], frames[1], script, (dir / "object.json").string()},
         1,
         "object.json: /frame: unknown key (a script object has events,"},
        {"a negative frame",
         {frames[0], frames[1], script, (dir / "negative.json").string()},
         1,
         "negative.json: /0/frame: needs a frame number, 0 or more"},
        {"an unknown call",
         {frames[0], frames[1], script, (dir / "unknown.json").string()},
         1,
         "unknown.json: /0/name: unknown operation \"DeleteSave\""},
        {"a position that is no number",
         {frames[0], frames[1], script, (dir / "nan.json").string()},
         1,
         "nan.json: /0/x: a pointer event needs x in pixels"},
        {"a script past the size cap",
         {frames[0], frames[1], script, (dir / "big.json").string()},
         1,
         "big.json: cannot read the script: is 17825794 bytes; a JSON file may have at most 16777216"},
        // Store values: the game plays on with a safe value and says so
        {"a level counter beyond the list",
         {frames[0], frames[1], "--set", "LevelCount=99"},
         0,
         "The stored \\\"LevelCount\\\" 99 is beyond the 15 levels here; playing the first level."},
        {"a negative level counter",
         {frames[0], frames[1], "--set", "LevelCount=-5"},
         0,
         "The stored \\\"LevelCount\\\" -5 is beyond"},
        {"a level counter stored as text",
         {frames[0], frames[1], "--set", "LevelCount=abc"},
         0,
         "\"template\":\"levels/01\""},
        {"a character beyond the list",
         {frames[0], frames[1], "--set", "SelectedCharIndex=42"},
         0,
         "The stored \\\"SelectedCharIndex\\\" 42 is beyond"},
        // Nicknames: any bytes are written, bad UTF-8 as U+FFFD
        {"a nickname of bad UTF-8",
         {frames[0], frames[1], "--set",
          "Nickname=\xff\xfe"
          "Ada"},
         0,
         "\xef\xbf\xbd\xef\xbf\xbd"
         "Ada"},
        {"a very long nickname",
         {frames[0], frames[1], "--set", "Nickname=" + std::string(5000, 'n')},
         0,
         std::string(5000, 'n')},
    };
    int index = 0;
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path store = dir / ("store" + std::to_string(index) + ".sqlite3");
        const fs::path dump = dir / ("dump" + std::to_string(index++) + ".jsonl");
        SqliteStore::Open(store).store->SetInt("DiamondCount", 1234);

        std::vector<std::string> arguments = {"sim", "--store", store.string(), "--dump", dump.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const SimRun run = RunTosstide(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        const std::string where = c.exitCode == 0 ? ReadText(dump) : run.output;
        EXPECT_NE(where.find(c.expected), std::string::npos)
            << "wanted: " << c.expected.substr(0, 200) << "\ngot: " << where.substr(0, 2000);

        // Nothing lost: the balance is still there, and the store passes its check on opening;
        // a refused run changed nothing at all.
        SqliteStore::OpenResult reopened = SqliteStore::Open(store);
        EXPECT_EQ(reopened.warning, "");
        EXPECT_EQ(reopened.store->GetInt("DiamondCount"), 1234);
        if (c.exitCode != 0) {
            EXPECT_FALSE(reopened.store->HasKey("LevelCount"));
        }
    }
}

struct StoreFileCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // returns the store path
    int exitCode;
    std::string message;
    bool isKeptAside;
};

TEST(BadInput, AStoreFileThatCannotBeUsedIsReportedAndNeverThrownAway) {
    const StoreFileCase cases[] = {
        {"a folder in the store's place",
         [](const fs::path& dir) {
             fs::create_directories(dir / "store.sqlite3" / "mine");
             return dir / "store.sqlite3";
         },
         1, "store.sqlite3' cannot be used: it is not a regular file. It was left as it is", false},
        {"a dangling link",
         [](const fs::path& dir) {
             fs::create_symlink(dir / "gone" / "store.sqlite3", dir / "store.sqlite3");
             return dir / "store.sqlite3";
         },
         1, "which does not exist. It was left as it is", false},
        {"a file that is no database",
         [](const fs::path& dir) {
             WriteFile(dir / "store.sqlite3", std::string(5000, 'x'));
             return dir / "store.sqlite3";
         },
         0, "is damaged: SQLite says: file is not a database. The bad file was kept as", true},
    };
    int index = 0;
    for (const StoreFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = TempDir("bad-store-" + std::to_string(index++));
        const fs::path store = c.make(dir);
        const SimRun run = RunTosstide({"sim", "--store", store.string(), "--frames", "2"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        bool hasAside = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            hasAside = hasAside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
        }
        EXPECT_EQ(hasAside, c.isKeptAside);
    }
}

}  // namespace
}  // namespace tt::test
