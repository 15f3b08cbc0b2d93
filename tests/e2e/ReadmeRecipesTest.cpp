// The README's examples run as they are written, so that none goes stale: every `tosstide`
// command of its plain code blocks (the comment after a `--script FILE` is that file's
// events), one block at a time in a folder of its own, must exit 0, and a picture it writes
// has the size of the one the README shows; every JSON block of events plays as a script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimRunner.h"
#include "platform/render/PngReader.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

// README.md is looked for beside the content folder. The path must not end in a slash, or
// parent_path() would strip just the slash and return the content folder itself.
const fs::path sourceDir = fs::path(TT_CONTENT_DIR).parent_path();

// One command of a block, split into the parts that RunIn and the test need.
struct Recipe {
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> arguments;  ///< after `tosstide`
    std::string comment;                 ///< the `# ...` text after it, continued lines joined
    int line = 0;                        ///< in README.md
};

// Serves as the test parameter. ReadRecipes fills `recipes` and `fault` for blocks without a
// language; for others they stay empty.
struct Block {
    std::string language;
    std::string text;
    int line = 0;  ///< of its opening fence
    std::vector<Recipe> recipes;
    // Kept as text because the blocks are read while tests are being registered, when no test is
    // running that could fail. The test for the block reports it.
    std::string fault;  ///< what could not be read as commands
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Block's namespace.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Block& block, std::ostream* out) { *out << "the code block at README.md line " << block.line; }

// Splits at any run of white space and knows no quotes, which is why ReadRecipes turns down
// commands that contain them.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Commands as a reader would type them: `\` continues a line, `#` starts a comment, and a line
// of only a comment continues the one above.
void ReadRecipes(Block& block) {
    std::istringstream in(block.text);
    bool isContinued = false;
    // Starts at the opening fence and is raised before use, so the first line of text gets the
    // number after the fence's.
    int line = block.line;
    for (std::string text; std::getline(in, text);) {
        ++line;
        const std::size_t hash = text.find('#');
        std::string code = text.substr(0, hash);
        const std::string comment = hash == std::string::npos ? "" : text.substr(hash + 1);
        // Joined to the last command without touching `isContinued`, so a comment between two
        // halves of a command does not break it. Before the first command there is nothing to
        // join, and the line is dropped as empty further down.
        const bool isCommentOnly = Words(code).empty() && hash != std::string::npos;
        if (isCommentOnly && !block.recipes.empty()) {
            block.recipes.back().comment += comment;
            continue;
        }
        // The backslash has to stand as a word of its own; one attached to a word stays part of
        // that word.
        const bool continues = !Words(code).empty() && Words(code).back() == "\\";
        if (continues) {
            code = code.substr(0, code.rfind('\\'));
        }
        if (!isContinued) {
            std::vector<std::string> words = Words(code);
            if (words.empty()) {
                continue;
            }
            Recipe recipe;
            recipe.line = line;
            std::size_t i = 0;
            // Leading words with a '=' are variables, cut at the first '=': `A=b=c tosstide sim`
            // sets A to "b=c" and leaves `i` at 1, on the command's name.
            for (; i < words.size() && words[i].find('=') != std::string::npos; ++i) {
                const std::size_t equals = words[i].find('=');
                recipe.environment.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
            }
            // The size is tested first, since a line of nothing but variables leaves `i` past the
            // last word.
            if (i == words.size() || words[i] != "tosstide") {
                block.fault = "line " + std::to_string(line) + " is no tosstide command: " + text;
                return;
            }
            recipe.arguments.assign(words.begin() + static_cast<long>(i) + 1, words.end());
            recipe.comment = comment;
            block.recipes.push_back(std::move(recipe));
        } else {
            // There is a recipe to add to here: `isContinued` becomes true only after a line that
            // stored or extended one.
            for (std::string& word : Words(code)) {
                block.recipes.back().arguments.push_back(std::move(word));
            }
            block.recipes.back().comment += comment;
        }
        // The words are handed over as separate arguments, so quotes, variables, pipes and
        // redirections would not do what they do in a shell. Such a command is reported instead of
        // being run with another meaning.
        for (const std::string& word : Words(code)) {
            if (word.find_first_of("'\"$`|&;<>") != std::string::npos) {
                block.fault = "line " + std::to_string(line) + " needs a shell (" + word + "): " + text;
                return;
            }
        }
        isContinued = continues;
    }
}

std::vector<Block> ReadmeBlocks() {
    std::ifstream in(sourceDir / "README.md");
    std::vector<Block> blocks;
    // Points into `blocks`, which is sound because a block is added only while none is open, so
    // the vector can't move its elements under the pointer.
    Block* open = nullptr;
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        // Matches at the start of the line only; an indented fence counts as ordinary text. What
        // follows the backticks is the language, so "```json" gives "json".
        if (text.rfind("```", 0) == 0) {
            if (open == nullptr) {
                blocks.push_back({text.substr(3), "", line, {}, ""});
                open = &blocks.back();
            } else {
                open = nullptr;
            }
        } else if (open != nullptr) {
            open->text += text + "\n";
        }
    }
    for (Block& block : blocks) {
        if (block.language.empty()) {
            ReadRecipes(block);
        }
    }
    return blocks;
}

std::string Value(const Recipe& recipe, const std::string& option) {
    // Written as `i + 1 < size` so that an empty list doesn't underflow and an option in last
    // place, with no value after it, gives "" like an absent one.
    for (std::size_t i = 0; i + 1 < recipe.arguments.size(); ++i) {
        if (recipe.arguments[i] == option) {
            return recipe.arguments[i + 1];
        }
    }
    return "";
}

// Runs in `dir` with the recipe's environment; the README's relative paths land there.
SimRun RunIn(const fs::path& dir, const Recipe& recipe) {
    // The working directory and the environment belong to the whole test process, so both are
    // undone after the run, before the next recipe starts.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    for (const auto& [name, value] : recipe.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    SimRun run = RunTosstide(recipe.arguments);
    for (const auto& [name, value] : recipe.environment) {
        unsetenv(name.c_str());
    }
    fs::current_path(before);
    return run;
}

std::string BlockName(const ::testing::TestParamInfo<Block>& info) { return "Line" + std::to_string(info.param.line); }

class ReadmeCommandBlock : public ::testing::TestWithParam<Block> {};

TEST_P(ReadmeCommandBlock, RunsAsWrittenAndMakesItsPictures) {
    const Block& block = GetParam();
    // Comes first because reading stops at a fault and leaves the list of recipes incomplete.
    ASSERT_EQ(block.fault, "");
    ASSERT_FALSE(block.recipes.empty()) << "a plain code block without a tosstide command";
    // Shared by the block's commands, so a later one can use a file that an earlier one wrote.
    const fs::path dir = TempDir("readme-" + std::to_string(block.line));
    for (const Recipe& recipe : block.recipes) {
        SCOPED_TRACE("README.md line " + std::to_string(recipe.line));
        if (const std::string script = Value(recipe, "--script"); !script.empty()) {
            // A comment that isn't JSON yields a discarded value, which is no array, so the
            // assertion below shows the text instead of an exception ending the test.
            const auto events = nlohmann::json::parse(recipe.comment, nullptr, false);
            ASSERT_TRUE(events.is_array())
                << "the comment after --script " << script << " holds its events: " << recipe.comment;
            WriteFile(dir / script, events.dump());
        }
        const std::string picture = Value(recipe, "--screenshot");
        if (!picture.empty()) {
            // The README's relative folders don't exist in the new folder: for `docs/a.png`,
            // `docs` has to be made before the run.
            fs::create_directories((dir / picture).parent_path());
        }
        const SimRun run = RunIn(dir, recipe);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        if (!picture.empty()) {
            RgbaImage made;
            RgbaImage shown;
            std::string error;
            ASSERT_TRUE(ReadPng((dir / picture).string(), made, &error)) << error;
            // The new picture must be a readable PNG in any case; the comparison needs a file at
            // the same path in the source folder. It covers width and height, not pixels.
            if (fs::exists(sourceDir / picture)) {
                ASSERT_TRUE(ReadPng((sourceDir / picture).string(), shown, &error)) << error;
                EXPECT_EQ(made.width, shown.width) << picture;
                EXPECT_EQ(made.height, shown.height) << picture;
            }
        }
    }
    // Not reached when an assertion above fails, so the folder then stays for a look at its files.
    fs::remove_all(dir);
}

std::vector<Block> CommandBlocks() {
    std::vector<Block> blocks;
    for (Block& block : ReadmeBlocks()) {
        if (block.language.empty()) {
            blocks.push_back(std::move(block));
        }
    }
    return blocks;
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeCommandBlock, ::testing::ValuesIn(CommandBlocks()), BlockName);

// The README's examples of the input script: each plays as a script of a run left at its start
// screen, every tap finding its widget.
TEST(ReadmeScripts, EachExampleScriptPlays) {
    int examples = 0;
    for (const Block& block : ReadmeBlocks()) {
        const auto events = nlohmann::json::parse(block.text, nullptr, false);
        // Skips the command blocks and any JSON that is not a list of events.
        if (block.language != "json" || !events.is_array()) {
            continue;
        }
        SCOPED_TRACE("README.md line " + std::to_string(block.line));
        ++examples;
        long long lastFrame = 0;
        for (const auto& event : events) {
            // The default is a long long to match `lastFrame`, as std::max needs both of one type.
            // An event without a frame counts as frame 0.
            lastFrame = std::max(lastFrame, event.value("frame", 0LL));
        }
        const fs::path dir = TempDir("readme-script-" + std::to_string(block.line));
        WriteFile(dir / "script.json", block.text);
        // Two frames more than the highest event frame, so an event at frame 30 gives a run of 32
        // and is reached before the run ends.
        const SimRun run = RunTosstide(
            {"sim", "--no-start", "--script", (dir / "script.json").string(), "--frames", std::to_string(lastFrame + 2)});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        fs::remove_all(dir);
    }
    // Without this the test would pass with nothing run if the README were missing or its examples
    // lost their `json` mark.
    EXPECT_GT(examples, 0) << "the README shows its script format";
}

}  // namespace
}  // namespace tt::test
