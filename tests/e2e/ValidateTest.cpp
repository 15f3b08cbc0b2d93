// What start-up or play would trip over, validate refuses first, naming the file and the JSON
// path; and the game itself stops with the same fault instead of crashing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "SimRunner.h"
#include "platform/store/SqliteStore.h"

namespace tt::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// A file that cannot be opened or is not valid JSON makes the parse throw, so the test fails here
// instead of running on unedited content.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Takes the components of `type` off every object of the tree.
void StripComponents(json& object, const std::string& type) {
    if (object.contains("components")) {
        // The list is rebuilt instead of erased from while it is walked. The others keep their
        // order, but those behind a removed component move up one index, which shifts their JSON
        // paths. Every component must have a "type", since a const lookup of a missing key is not
        // allowed.
        json kept = json::array();
        for (const json& component : object["components"]) {
            if (component["type"] != type) {
                kept.push_back(component);
            }
        }
        object["components"] = kept;
    }
    // Needed for parts that sit below the top object, such as the PlayerController on each
    // character of a level.
    if (object.contains("children")) {
        for (json& child : object["children"]) {
            StripComponents(child, type);
        }
    }
}

struct BreakCase {
    const char* name;
    const char* file;  // under content/
    std::function<void(json&)> edit;
    // Matched as a substring of the output. It may name another file than the edited one: a ball
    // template without its Ball is reported at the level that refers to it.
    const char* fault;  // file: path: message (a part of it)
};

TEST(Validate, RefusesWhatStartUpOrPlayWouldTripOver) {
    // The inner lambda keeps its own copy of the value, because it runs long after the outer call
    // has returned.
    const auto scale = [](double value) { return [value](json& ball) { ball["scale"] = {value, value, value}; }; };
    // The scales probe the edges of float: 1e-40 is not zero but lies below the smallest normal
    // float (about 1.2e-38), 3e38 is still finite (the largest is about 3.4e38), and -0.0 compares
    // equal to zero while its sign bit is set.
    const BreakCase cases[] = {
        {"a ball template without its Ball", "templates/ball.json", [](json& ball) { StripComponents(ball, "Ball"); },
         "content/levels/01.json: /components/0/currentBallPrefab: the ball template \"templates/ball\" needs a Ball"},
        {"a ball template without its Rigidbody", "templates/ball.json",
         [](json& ball) { StripComponents(ball, "Rigidbody"); }, "needs a Rigidbody on its top object"},
        {"a level without its LevelController", "levels/01.json",
         [](json& level) { StripComponents(level, "LevelController"); },
         "/levels/0: the level template \"levels/01\" needs a LevelController on its top object"},
        {"characters without a PlayerController", "levels/01.json",
         [](json& level) { StripComponents(level, "PlayerController"); },
         "content/levels/01.json: /components/0/playerCharsParent: the character \"Character0\" (child 0) needs a "
         "PlayerController"},
        {"a level's field of view past what a camera can show", "levels/01.json",
         [](json& level) { level["components"][0]["cameraFieldOfView"] = 179.0; },
         "content/levels/01.json: /components/0/cameraFieldOfView: must be 0 (the scene's own) or 10 to 120 degrees"},
        {"a zero scale", "templates/ball.json", scale(0.0), "content/templates/ball.json: /scale/0: a scale must be"},
        {"a denormal scale", "templates/ball.json", scale(1e-40), "content/templates/ball.json: /scale/0: a scale"},
        {"a huge scale", "templates/ball.json", scale(3e38), "content/templates/ball.json: /scale/0: a scale"},
        {"a negative zero scale", "templates/ball.json", scale(-0.0), "content/templates/ball.json: /scale/0"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = TempDir("break");
        // Without an overwrite option the copy throws on a file that already exists, so each round
        // relies on an empty folder, though all of them ask for the same name.
        fs::copy(TT_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        const fs::path file = dir / "content" / c.file;
        json content = ReadJson(file);
        c.edit(content);
        WriteFile(file, content.dump());

        const SimRun validated = RunTosstide({"validate", "--content", (dir / "content").string()});
        EXPECT_EQ(validated.exitCode, 1) << validated.output;
        EXPECT_NE(validated.output.find(c.fault), std::string::npos) << validated.output;

        const SimRun played = RunTosstide({"sim", "--content", (dir / "content").string(), "--autoplay", "--frames", "900"});
        // The exact code matters: a crash would also end with a code other than 0, but not with 1
        // and the fault's text.
        EXPECT_EQ(played.exitCode, 1) << played.output;
        EXPECT_NE(played.output.find(c.fault), std::string::npos) << played.output;
    }
}

// A race reads only the level it plays: a broken level elsewhere does not stop it, while
// validate and a race on that level refuse it with the same fault.
TEST(Validate, ABrokenLevelIsRefusedWhereItIsPlayed) {
    // The paths count levels from 0 and --level counts from 1, so levels/03.json is /levels/2 in
    // the scene's list and is played with --level 3.
    const BreakCase cases[] = {
        {"a level without its LevelController", "levels/03.json",
         [](json& level) { StripComponents(level, "LevelController"); },
         "content/scenes/MainLevel.json: /objects/9/components/1/levels/2: the level template \"levels/03\" needs a "
         "LevelController"},
        {"a level with an unknown component", "levels/03.json",
         [](json& level) { level["components"][0]["type"] = "NoSuchComponent"; },
         "content/scenes/MainLevel.json: /objects/9/components/1/levels/2: template \"levels/03\" has faults"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = TempDir("break-elsewhere");
        fs::copy(TT_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        json content = ReadJson(dir / "content" / c.file);
        c.edit(content);
        WriteFile(dir / "content" / c.file, content.dump());
        const std::string contentDir = (dir / "content").string();

        const SimRun validated = RunTosstide({"validate", "--content", contentDir});
        EXPECT_EQ(validated.exitCode, 1) << validated.output;
        EXPECT_NE(validated.output.find(c.fault), std::string::npos) << validated.output;

        // Two frames are enough, as the point is that level 1 loads and runs from the same broken
        // folder.
        const SimRun elsewhere = RunTosstide({"sim", "--content", contentDir, "--level", "1", "--frames", "2"});
        EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.output;

        // Refused before the run writes anything to the store.
        const fs::path store = dir / "store.sqlite3";
        const SimRun played =
            RunTosstide({"sim", "--content", contentDir, "--store", store.string(), "--level", "3", "--frames", "2"});
        EXPECT_EQ(played.exitCode, 1) << played.output;
        EXPECT_NE(played.output.find(c.fault), std::string::npos) << played.output;
        // A play scene that starts up writes LevelCount, so the missing key shows that the refusal
        // came before it.
        EXPECT_FALSE(SqliteStore::Open(store).store->HasKey("LevelCount"));
    }
}

}  // namespace
}  // namespace tt::test
