// The headless mode end to end: the real executable on the real content, read through its dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "SimRunner.h"

namespace tt::test {
namespace {

using nlohmann::json;

// Axes 0, 1 and 2 are x, y and z, with z pointing forwards. The element must exist: indexing a
// const array past its end is not checked.
float At(const json& vector, int axis) { return vector[static_cast<std::size_t>(axis)].get<float>(); }

/// The script of one throw: press, drag over a few frames, release.
std::string ThrowScript(int frame, float x0, float y0, float x1, float y1) {
    json script = json::array();
    // Each event comes two frames after the last, so the pointer is down from frame to frame + 3.
    // ThrowScript(10, 500, 300, 500, 400) presses at 10, is at y 350 in frame 12 and releases at y
    // 400 in frame 14.
    script.push_back({{"frame", frame}, {"type", "press"}, {"x", x0}, {"y", y0}});
    script.push_back({{"frame", frame + 2}, {"type", "move"}, {"x", (x0 + x1) / 2}, {"y", (y0 + y1) / 2}});
    script.push_back({{"frame", frame + 4}, {"type", "release"}, {"x", x1}, {"y", y1}});
    return script.dump();
}

TEST(SimMode, AnUpwardDragThrowsForwardAtTheBoxSpeedAndANewBallFollowsASecondLater) {
    const auto dir = TempDir("throw");
    WriteFile(dir / "throw.json", ThrowScript(10, 500, 300, 500, 400));
    const SimRun run = RunTosstide({"sim", "--level", "1", "--frames", "140", "--script", (dir / "throw.json").string()},
                                   dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Header()["template"], "levels/01");
    EXPECT_EQ(run.Header()["levelType"], 0);
    const auto frames = run.Frames();
    // The dump holds each frame from 0, so frames[n] is frame n. The size is asserted because the
    // checks below index directly, up to frames[75].
    ASSERT_EQ(frames.size(), 140u);

    // Held from frame 10: the ball sits at the hand without gravity, as a trigger.
    const json& held = frames[12]["balls"][0];
    EXPECT_FALSE(held["useGravity"].get<bool>());
    EXPECT_TRUE(held["isTrigger"].get<bool>());
    EXPECT_TRUE(frames[12]["player"]["isNewBallReady"].get<bool>());

    // Released at frame 14: the force (0, 472, 166) of a 500 throw force on a 1 kg ball gives
    // (0, 9.44, 3.31) units/s at the next step, less a step of gravity.
    const json& thrownFrame = frames[16];
    const json& ball = thrownFrame["balls"][0];
    EXPECT_TRUE(ball["isThrown"].get<bool>());
    EXPECT_TRUE(ball["useGravity"].get<bool>());
    // Over a physics step of 0.02 s the force gives 472 * 0.02 = 9.44 upwards and 166 * 0.02 =
    // 3.32 forwards. Gravity acts on y alone, so y has a tolerance of 1 and z only 0.01.
    EXPECT_NEAR(At(ball["velocity"], 0), 0.0f, 1e-3f);
    EXPECT_NEAR(At(ball["velocity"], 2), 3.313f, 0.01f);
    EXPECT_NEAR(At(ball["velocity"], 1), 9.439f, 1.0f);
    EXPECT_FALSE(thrownFrame["player"]["canBallThrown"].get<bool>());
    bool hasThrowSound = false;
    for (const auto& frame : {frames[14]}) {
        for (const auto& event : frame["events"]) {
            hasThrowSound |= event["kind"] == "sound" && event["name"] == "Throw";
        }
    }
    EXPECT_TRUE(hasThrowSound);

    // One second after the throw a new ball waits, and a throw is possible again.
    auto unthrown = [](const json& frame) {
        // Counts the balls waiting at the player, who is owner 0. A thrown ball can still be in
        // the list, so isThrown has to be checked as well as the owner.
        int count = 0;
        for (const auto& b : frame["balls"]) {
            count += b["ownerIndex"] == 0 && !b["isThrown"].get<bool>() ? 1 : 0;
        }
        return count;
    };
    // A second is about 60 frames here, so the new ball is due around frame 74. Checking 72 and 75
    // leaves a little room for rounding and still catches a delay that is clearly off.
    EXPECT_EQ(unthrown(frames[14 + 58]), 0);
    EXPECT_FALSE(frames[14 + 58]["player"]["canBallThrown"].get<bool>());
    EXPECT_EQ(unthrown(frames[14 + 61]), 1);
    EXPECT_TRUE(frames[14 + 61]["player"]["canBallThrown"].get<bool>());
    EXPECT_EQ(run.Outcome()["outcome"], "unfinished");
}

TEST(SimMode, APreviewLevelDrawsTwentyPointsWhileHeldAndHidesThemOnRelease) {
    const auto dir = TempDir("preview");
    WriteFile(dir / "aim.json", ThrowScript(10, 500, 300, 500, 420));
    const SimRun run =
        RunTosstide({"sim", "--level", "3", "--frames", "30", "--script", (dir / "aim.json").string()}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Header()["levelType"], 2);
    EXPECT_TRUE(run.Header()["hasProjectory"].get<bool>());
    const auto frames = run.Frames();
    // Frame 9 is the last before the press, 13 the last while held and 14 the release, so the
    // three size checks sit right at the edges where the line appears and goes.
    EXPECT_EQ(frames[9]["trajectory"].size(), 0u);
    ASSERT_EQ(frames[13]["trajectory"].size(), 20u);
    // The line starts at the hand and climbs forwards (then comes down to where it lands).
    const json& line = frames[13]["trajectory"];
    // Forward distance keeps growing along the arc, so a far point will do for z. Height rises and
    // falls again, so y is compared at the early point 3.
    EXPECT_GT(At(line[10], 2), At(line[0], 2));
    EXPECT_GT(At(line[3], 1), At(line[0], 1));
    EXPECT_EQ(frames[14]["trajectory"].size(), 0u) << "hidden on release";
}

TEST(SimMode, TheCameraTargetFollowsTheCharacterAlongZAtXZero) {
    const auto dir = TempDir("follow");
    const SimRun run = RunTosstide({"sim", "--level", "2", "--frames", "3"}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json frame = run.Frames().back();
    // The level's authored camera position: its z is the target's distance behind the character.
    std::ifstream file(std::string(TT_CONTENT_DIR) + "/levels/02.json");
    const json level = json::parse(file);
    // Zero stands for not found. The authored value is negative, so the assert below stops the
    // test both when there is no LevelController and when its z does not lie behind the character.
    float behind = 0.0f;
    for (const json& component : level["components"]) {
        if (component["type"] == "LevelController") {
            behind = component["cameraPosition"][2].get<float>();
        }
    }
    ASSERT_LT(behind, 0.0f);
    EXPECT_EQ(At(frame["follower"], 0), 0.0f);
    // behind is negative and is added: with a character at z 4 and a behind of -10 the target
    // would be at -6.
    EXPECT_NEAR(At(frame["follower"], 2), At(frame["player"]["position"], 2) + behind, 1e-4f);
}

TEST(SimMode, TheStoredLevelCounterChoosesTheTemplate) {
    struct Case {
        std::vector<std::string> store;
        std::string templateName;
    };
    // An empty store and a counter of 0 both give the first template, while 3 gives the third, so
    // the counter is not a plain index from 0. The header names the template, so one frame is
    // enough.
    const Case cases[] = {
        {{}, "levels/01"},  // fresh store: the first level
        {{"--set", "LevelCount=0"}, "levels/01"},
        {{"--set", "LevelCount=3"}, "levels/03"},
        {{"--level", "5"}, "levels/05"},  // the last one
    };
    for (const Case& c : cases) {
        const auto dir = TempDir("choose");
        std::vector<std::string> args = {"sim", "--frames", "1"};
        args.insert(args.end(), c.store.begin(), c.store.end());
        const SimRun run = RunTosstide(args, dir / "dump.jsonl");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.Header()["template"], c.templateName);
    }
}

TEST(SimMode, TheSameSeedAndInputGiveTheSameDump) {
    const auto dir = TempDir("determinism");
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        const auto file = dir / ("dump" + std::to_string(i) + ".jsonl");
        const SimRun run = RunTosstide({"sim", "--level", "1", "--seed", "7", "--autoplay", "--frames", "400"}, file);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(file);
        // Reads the raw characters, spaces and line ends included, so the comparison is byte for
        // byte. It holds only while the dump contains nothing that differs between runs, such as a
        // clock time or its own file name.
        dumps[i].assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
}

// The dump is only read from the game: a run without one, or with every seventh frame, plays
// the same race to the same outcome line.
TEST(SimMode, TheRaceIsTheSameWithOrWithoutADump) {
    const auto dir = TempDir("dump-or-not");
    const std::vector<std::vector<std::string>> runs = {
        {"sim", "--level", "8", "--seed", "3", "--autoplay", "--until-finished"},  // the shark takes an opponent
        {"sim", "--level", "7", "--seed", "1", "--until-finished"},                // the shark takes the idle player
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args[2]);
        const SimRun dumped = RunTosstide(args, dir / "dump.jsonl");
        ASSERT_EQ(dumped.exitCode, 0) << dumped.output;
        // The printed line rounds the seconds; the rest must match exactly.
        auto race = [](const nlohmann::json& line) {
            // Joins just the fields that must agree exactly. Turning them into text works for any
            // JSON type, so a null would compare as well as a number.
            return line["outcome"].dump() + line["frames"].dump() + line["winner"].dump();
        };
        const std::string outcome = race(dumped.Outcome());
        // Without a dump file the outcome is read from what the program prints, so that must be
        // one JSON value and nothing more: parse throws on anything after it.
        const SimRun bare = RunTosstide(args);
        ASSERT_EQ(bare.exitCode, 0) << bare.output;
        EXPECT_EQ(race(nlohmann::json::parse(bare.output)), outcome);
        std::vector<std::string> sparse = args;
        // The outcome's frames counts the frames played, not the lines written, so it stays equal
        // with only every seventh frame dumped.
        sparse.insert(sparse.end(), {"--every", "7"});
        const SimRun everySeventh = RunTosstide(sparse, dir / "sparse.jsonl");
        ASSERT_EQ(everySeventh.exitCode, 0) << everySeventh.output;
        EXPECT_EQ(race(everySeventh.Outcome()), outcome);
    }
}

TEST(SimMode, BadInputIsRefusedWithAClearMessage) {
    const auto dir = TempDir("errors");
    WriteFile(dir / "broken.json", "[{\"frame\": 1, \"type\": \"press\", \"x\": 1}]");
    WriteFile(dir / "notjson.json", "[{\"frame\": ");
    WriteFile(dir / "noevents.json", "{\"frames\": 10}");
    WriteFile(dir / "badtime.json", "{\"events\": [], \"frameTimes\": [0.016, -1]}");
    WriteFile(dir / "badkey.json", "{\"events\": [], \"speed\": 2}");
    WriteFile(dir / "badstore.json", "{\"events\": [], \"store\": {\"LevelCount\": 1.5}}");
    WriteFile(dir / "badevent.json", "{\"events\": [{\"frame\": 1, \"type\": \"jump\"}]}");
    // 1e400 is too large for a double, so the JSON parser itself refuses it. The 1e39 below fits a
    // double but not a float, whose limit is about 3.4e38, so the check on the pointer position
    // has to catch it.
    WriteFile(dir / "huge.json", "[{\"frame\": 1, \"type\": \"press\", \"x\": 1e400, \"y\": 1}]");
    WriteFile(dir / "far.json", "[{\"frame\": 1, \"type\": \"press\", \"x\": 1e39, \"y\": 1}]");
    // A million open brackets would exhaust the stack of a reader that recurses without limit. The
    // depth limit has to stop it early, which is why the expected message names a place only four
    // levels down, /0/0/0/0.
    WriteFile(dir / "deep.json", std::string(1'000'000, '[') + std::string(1'000'000, ']'));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 2 means the command line is refused on its own terms, 1 that something it refers
    // to is at fault. Level 99 gives 1 because it is a well-formed number that only the level list
    // can rule out.
    const Case cases[] = {
        {{"sim", "--frames", "1", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"sim", "--frames", "many"}, 2, "option '--frames' needs a whole number, not 'many'"},
        {{"sim", "--frames", "1", "--screen", "1080"}, 2, "WIDTHxHEIGHT"},
        {{"sim"}, 2, "--until-finished"},
        {{"sim", "--frames", "1", "--script", (dir / "missing.json").string()},
         1,
         "missing.json: cannot read the script: no such file"},
        {{"sim", "--frames", "1", "--script", (dir / "broken.json").string()},
         1,
         "broken.json: /0/y: a pointer event needs y"},
        {{"sim", "--frames", "1", "--script", (dir / "notjson.json").string()}, 1, "notjson.json: bad JSON"},
        {{"sim", "--frames", "1", "--script", (dir / "huge.json").string()}, 1, "huge.json: bad JSON: number overflow"},
        {{"sim", "--frames", "1", "--script", (dir / "far.json").string()},
         1,
         "far.json: /0/x: 1e+39 pixels is not a pointer position"},
        {{"sim", "--frames", "1", "--script", (dir / "deep.json").string()},
         1,
         "deep.json: /0/0/0/0: arrays and objects nest deeper than 4 levels here"},
        {{"sim", "--frames", "1", "--level", "99"}, 1, "option '--level' 99 is beyond the level list ("},
        // Recorded scripts (the object form).
        {{"sim", "--script", (dir / "noevents.json").string()}, 1, "noevents.json: /events: needs the list of events"},
        {{"sim", "--script", (dir / "badtime.json").string()}, 1, "badtime.json: /frameTimes/1: needs a frame time"},
        {{"sim", "--script", (dir / "badkey.json").string()}, 1, "badkey.json: /speed: unknown key"},
        {{"sim", "--script", (dir / "badstore.json").string()}, 1, "badstore.json: /store/LevelCount: needs a 32-bit"},
        {{"sim", "--script", (dir / "badevent.json").string()}, 1, "badevent.json: /events/0/type: unknown type"},
        {{"nonsense"}, 2, "unknown mode 'nonsense'"},
    };
    for (const Case& c : cases) {
        const SimRun run = RunTosstide(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << run.output;
    }
}

TEST(SimMode, TheDumpShowsTheActiveCharacterTheColumnsTheCameraAndThePreviewLine) {
    const auto dir = TempDir("dump-additions");
    WriteFile(dir / "aim.json", ThrowScript(10, 540, 500, 540, 560));
    const SimRun run = RunTosstide(
        {"sim", "--level", "3", "--frames", "20", "--set", "SelectedCharIndex=1", "--script", (dir / "aim.json").string()},
        dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto frames = run.Frames();
    EXPECT_EQ(frames[0]["player"]["characterIndex"], 1);
    EXPECT_FALSE(frames[9]["trajectoryShown"].get<bool>()) << "before the press";
    EXPECT_TRUE(frames[12]["trajectoryShown"].get<bool>()) << "while held";
    EXPECT_FALSE(frames[14]["trajectoryShown"].get<bool>()) << "hidden at the release";
    EXPECT_EQ(frames[0]["camera"]["clearMode"], "sky") << "this level has a sky";
    for (const json& box : frames[0]["boxes"]) {
        // One position per obstacle. The loop starts at 1 to compare neighbours, so a box with one
        // obstacle or none passes; heights must rise strictly, as 0.5, 1.5, 2.5 would.
        ASSERT_EQ(box["obstaclePositions"].size(), box["obstacles"].size());
        for (std::size_t i = 1; i < box["obstaclePositions"].size(); ++i) {
            EXPECT_GT(At(box["obstaclePositions"][i], 1), At(box["obstaclePositions"][i - 1], 1))
                << "a column stands bottom first";
        }
    }
    EXPECT_FALSE(frames[0].contains("objects")) << "only with --dump-objects";

    // Plain level 1 clears to its palette colour, entry 0.
    const SimRun plain = RunTosstide({"sim", "--level", "1", "--frames", "1"}, dir / "plain.jsonl");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.Frames()[0]["camera"]["clearMode"], "color");
    EXPECT_EQ(plain.Frames()[0]["camera"]["backgroundColor"].size(), 4u);
    EXPECT_NEAR(At(plain.Frames()[0]["camera"]["backgroundColor"], 0), 0.55f, 1e-4f);
    EXPECT_EQ(plain.Frames()[0]["player"]["characterIndex"], 0);
}

TEST(SimMode, TheDumpShowsTheSharksTurnAndFlagsAndTheStackBlocks) {
    const auto dir = TempDir("dump-water");
    const SimRun run =
        RunTosstide({"sim", "--level", "8", "--seed", "3", "--autoplay", "--until-finished"}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto frames = run.Frames();
    bool hasTurned = false;
    bool hasAttacked = false;
    for (const json& frame : frames) {
        hasTurned |= frame["shark"]["rotation"] != frames[0]["shark"]["rotation"];
        // value gives false where the animation has no isAttacked entry, so a frame without the
        // flag counts as no attack instead of failing the lookup.
        hasAttacked |= frame["shark"]["animation"].value("isAttacked", false);
        const json& player = frame["player"];
        ASSERT_EQ(player["stackBlockPositions"].size(), player["stackBlocks"].get<std::size_t>());
    }
    EXPECT_TRUE(hasTurned) << "the shark turns along its patrol";
    EXPECT_TRUE(hasAttacked) << "this run's shark takes an opponent";
    const json& last = frames.back()["player"]["stackBlockPositions"];
    ASSERT_GE(last.size(), 2u);
    EXPECT_NEAR(At(last[1], 1) - At(last[0], 1), 1.0f, 1e-4f) << "each block one unit above the last";
}

TEST(SimMode, DumpObjectsListsEverySceneObjectWithItsPlaceAndActiveFlag) {
    const auto dir = TempDir("dump-objects");
    const SimRun run = RunTosstide({"sim", "--level", "1", "--frames", "2", "--dump-objects"}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json& objects = run.Frames()[1]["objects"];
    ASSERT_GT(objects.size(), 20u);
    bool hasActivePlayer = false;
    bool hasInactiveScreen = false;
    for (const json& object : objects) {
        ASSERT_TRUE(object["path"].is_string());
        ASSERT_EQ(object["position"].size(), 3u);
        const std::string path = object["path"];
        // Paths are matched by their ends, so it does not matter under which parents the objects
        // lie. A listing that skipped inactive objects would leave the second flag false.
        hasActivePlayer |= path.ends_with("/Character0") && object["active"].get<bool>();
        hasInactiveScreen |= path.ends_with("FailScreen") && !object["active"].get<bool>();
    }
    EXPECT_TRUE(hasActivePlayer);
    EXPECT_TRUE(hasInactiveScreen) << "inactive objects are listed too";

    // Paths name every object from the top, as the labels group does, and each one's parent.
    std::set<std::string> paths;
    for (const json& object : objects) {
        paths.insert(object["path"].get<std::string>());
    }
    EXPECT_TRUE(paths.contains("UI/GameScreen/LevelText"));
    for (const auto& [label, text] : run.Frames()[1]["labels"].items()) {
        EXPECT_TRUE(paths.contains(label)) << label;
    }
    // Parents are checked one step at a time: UI/GameScreen/LevelText needs UI/GameScreen, which
    // is then in the set itself and needs UI. A path without a slash is a top object and has no
    // parent to look for.
    for (const std::string& path : paths) {
        if (const std::size_t slash = path.rfind('/'); slash != std::string::npos) {
            EXPECT_TRUE(paths.contains(path.substr(0, slash))) << path;
        }
    }
}

struct LostOutputCase {
    const char* what;
    std::vector<std::string> arguments;
    // Chooses which output goes to the full disk: true for the printed outcome line, false for the
    // dump named in the arguments.
    bool isStandardOutputLost;
    const char* expected;
};

// /dev/full is a Linux device on which each write fails for lack of space, so a full disk is
// tested without filling one.
TEST(SimMode, ARunWhoseOutputIsLostSaysSoAndFails) {
    const LostOutputCase cases[] = {
        // A short dump fits the stream's buffer: only its last flush fails.
        {"a short dump on a full disk",
         {"--frames", "5", "--dump", "/dev/full"},
         false,
         "/dev/full: the dump could not be written"},
        {"a long dump on a full disk",
         {"--level", "1", "--frames", "200", "--dump-objects", "--dump", "/dev/full"},
         false,
         "/dev/full: the dump could not be written"},
        {"the outcome line on a full disk", {"--frames", "5"}, true, "the outcome line could not be written"},
    };
    for (const LostOutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = {"sim"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The dump path, where there is one, is already among the arguments, so none is passed
        // here. With standard output lost the message must still reach run.output, so it has to
        // come by another stream.
        const SimRun run = RunTosstide(arguments, {}, c.isStandardOutputLost ? "/dev/full" : "");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("No space left on device"), std::string::npos) << run.output;
    }
}

TEST(SimMode, AFailingEventKeepsTheFramesBeforeItAndEndsWithAnOutcomeThatSaysWhy) {
    // A tap on a widget that is not shown cannot be made: the run stops there.
    const auto dir = TempDir("failing-event");
    WriteFile(dir / "script.json", R"([{"frame": 5, "type": "tap", "name": "RetryButton"}])");
    const SimRun run = RunTosstide({"sim", "--level", "1", "--frames", "20", "--script", (dir / "script.json").string()},
                                   dir / "dump.jsonl");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("RetryButton"), std::string::npos) << run.output;
    // Frames finished before the failure stay in the dump and an outcome line still closes it. Its
    // frame count is 5, the number of finished frames, which equals the index of the frame that
    // failed.
    ASSERT_EQ(run.Frames().size(), 5u) << "frames 0 to 4, before the tap";
    const json& outcome = run.Outcome();
    EXPECT_EQ(outcome["outcome"], "error");
    EXPECT_EQ(outcome["frames"], 5);
    EXPECT_NE(outcome["error"].get<std::string>().find("RetryButton"), std::string::npos) << outcome;
}

TEST(SimMode, WithoutAShopSceneTheShopCallLogsALineAndTheRunGoesOn) {
    const auto dir = TempDir("no-shop");
    std::filesystem::copy(TT_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    // validate refuses content without the shop scene, but playing it must still work: the call
    // changes no scene and leaves a log entry.
    std::filesystem::remove(dir / "content" / "scenes" / "ShopScene.json");
    WriteFile(dir / "script.json", R"([{"frame": 5, "type": "call", "name": "OpenShopScene"}])");
    const SimRun run = RunTosstide({"sim", "--level", "1", "--frames", "20", "--content", (dir / "content").string(),
                                    "--script", (dir / "script.json").string()},
                                   dir / "dump.jsonl");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.Frames().size(), 20u);
    EXPECT_EQ(run.Frames()[5]["scene"], "MainLevel");
    const json& events = run.Frames()[5]["events"];
    // The log entry is listed in the frame of the call and is the only event there. For a log the
    // name field carries the text.
    ASSERT_EQ(events.size(), 1u) << events;
    EXPECT_EQ(events[0]["kind"], "log");
    EXPECT_NE(events[0]["name"].get<std::string>().find("ShopScene"), std::string::npos) << events;
}

TEST(SimMode, SimAndPlayRefuseTheOptionsTheyShareAlike) {
    const auto dir = TempDir("shared-options");
    const std::string shot = (dir / "shot.png").string();
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // These can be judged from the command line alone, so the exit code is 2. A seed or level may
    // be 0 but not negative; --dt must be above 0 and at most 1, so 0 and 2 fall on either side of
    // its range.
    const Case cases[] = {
        {{"--seed", "-1"}, "option '--seed' needs a whole number, 0 or more, not '-1'"},
        {{"--seed", "one"}, "option '--seed' needs a whole number, 0 or more, not 'one'"},
        {{"--level", "-2"}, "option '--level' needs a level number, 0 or more"},
        {{"--dt", "0"}, "option '--dt' needs a frame time above 0 and at most 1 second"},
        {{"--dt", "2"}, "option '--dt' needs a frame time above 0 and at most 1 second"},
        {{"--solo=yes"}, "--solo"},
    };
    for (const Case& c : cases) {
        // Both command lines are complete by themselves, so a refusal comes from the option under
        // test. args is a fresh copy for each mode, since the options are appended to it.
        for (std::vector<std::string> args : {std::vector<std::string>{"sim", "--frames", "1"},
                                              std::vector<std::string>{"play", "--frames", "1", "--screenshot", shot}}) {
            args.insert(args.end(), c.options.begin(), c.options.end());
            const SimRun run = RunTosstide(args);
            EXPECT_EQ(run.exitCode, 2) << args[0] << ": " << run.output;
            EXPECT_NE(run.output.find(c.message), std::string::npos)
                << args[0] << " wanted: " << c.message << "\ngot: " << run.output;
        }
    }
}

}  // namespace
}  // namespace tt::test
