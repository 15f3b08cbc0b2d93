// Reading JSON from outside: the size cap on files and the nesting limit while parsing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/JsonInput.h"

namespace tt::testing {
namespace {

namespace fs = std::filesystem;

struct FileCase {
    const char* name;
    std::size_t bytes;  // of spaces around "[]"; 0: make no file
    bool isFolder;
    bool isRead;
    // A piece of the expected message. The empty string is found in any text, so for the files
    // that are read the message is not really checked.
    const char* why;
};

TEST(JsonInputTest, FilesAreReadUpToTheCap) {
    // mkdtemp writes the chosen name over the X's in place, so it needs a modifiable string, and
    // the path is taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "tt-json-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const FileCase cases[] = {
        {"a small file", 2, false, true, ""},
        {"exactly the cap", maxJsonFileBytes, false, true, ""},
        {"one byte past the cap", maxJsonFileBytes + 1, false, false, "bytes; a JSON file may have at most"},
        {"no file", 0, false, false, "no such file"},
        {"a folder", 0, true, false, "is a folder"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "f.json";
        // All cases share one file name, so what the last case left has to go first. Removing a
        // path that does not exist is not an error.
        fs::remove_all(file);
        if (c.isFolder) {
            fs::create_directory(file);
        } else if (c.bytes > 0) {
            std::string text(c.bytes, ' ');
            text[0] = '[';
            text[1] = ']';
            // The temporary stream is flushed and closed at the end of this statement, before the
            // file is read.
            std::ofstream(file, std::ios::binary) << text;
        }
        std::string text;
        std::string why;
        EXPECT_EQ(ReadJsonFile(file, text, why), c.isRead);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // A refused file must also leave the text empty, with no partial content.
        EXPECT_EQ(text.size(), c.isRead ? c.bytes : 0u);
    }
    fs::remove_all(dir);
}

TEST(JsonInputTest, NestingIsRefusedAtTheLimitWhileParsing) {
    struct Case {
        int depth;
        bool isParsed;
    };
    // The limit passed below is 8, so 8 brackets parse and 9 do not. The ninth array is item 0 of
    // the eighth, and the root's path is empty, which gives a path of eight "/0". Five million
    // brackets must stop at that same place.
    for (const Case c : {Case{1, true}, Case{8, true}, Case{9, false}, Case{5'000'000, false}}) {
        SCOPED_TRACE(c.depth);
        const std::string text =
            std::string(static_cast<std::size_t>(c.depth), '[') + std::string(static_cast<std::size_t>(c.depth), ']');
        Json parsed;
        std::vector<ContentFault> faults;
        EXPECT_EQ(ParseJson(text, "f.json", 8, parsed, faults), c.isParsed);
        if (!c.isParsed) {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_EQ(faults[0].file, "f.json");
            EXPECT_EQ(faults[0].jsonPath, "/0/0/0/0/0/0/0/0");
            EXPECT_EQ(faults[0].message, "arrays and objects nest deeper than 8 levels here");
        }
    }
}

}  // namespace
}  // namespace tt::testing
