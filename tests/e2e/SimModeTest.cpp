// The headless mode end to end: the real executable on the real content, read through its dump.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "SimRunner.h"

namespace tt::test {
namespace {

using nlohmann::json;

float At(const json& vector, int axis) { return vector[static_cast<std::size_t>(axis)].get<float>(); }

/// The script of one throw: press, drag over a few frames, release.
std::string ThrowScript(int frame, float x0, float y0, float x1, float y1) {
    json script = json::array();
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
        int count = 0;
        for (const auto& b : frame["balls"]) {
            count += b["ownerIndex"] == 0 && !b["isThrown"].get<bool>() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(unthrown(frames[14 + 58]), 0);
    EXPECT_FALSE(frames[14 + 58]["player"]["canBallThrown"].get<bool>());
    EXPECT_EQ(unthrown(frames[14 + 61]), 1);
    EXPECT_TRUE(frames[14 + 61]["player"]["canBallThrown"].get<bool>());
    EXPECT_EQ(run.Outcome()["outcome"], "unfinished");
}

TEST(SimMode, APreviewLevelDrawsTwentyPointsWhileHeldAndHidesThemOnRelease) {
    const auto dir = TempDir("preview");
    WriteFile(dir / "aim.json", ThrowScript(10, 500, 300, 500, 420));
    const SimRun run = RunTosstide({"sim", "--level", "4", "--frames", "30", "--script", (dir / "aim.json").string()},
                                   dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Header()["levelType"], 2);
    EXPECT_TRUE(run.Header()["hasProjectory"].get<bool>());
    const auto frames = run.Frames();
    EXPECT_EQ(frames[9]["trajectory"].size(), 0u);
    ASSERT_EQ(frames[13]["trajectory"].size(), 20u);
    // The line starts at the hand and climbs forwards.
    const json& line = frames[13]["trajectory"];
    EXPECT_GT(At(line[10], 2), At(line[0], 2));
    EXPECT_GT(At(line[10], 1), At(line[0], 1));
    EXPECT_EQ(frames[14]["trajectory"].size(), 0u) << "hidden on release";
}

TEST(SimMode, TheCameraTargetFollowsTheCharacterAlongZAtXZero) {
    const auto dir = TempDir("follow");
    const SimRun run = RunTosstide({"sim", "--level", "2", "--frames", "3"}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json frame = run.Frames().back();
    EXPECT_EQ(At(frame["follower"], 0), 0.0f);
    EXPECT_NEAR(At(frame["follower"], 2), At(frame["player"]["position"], 2) - 10.0f, 1e-4f);
}

TEST(SimMode, TheStoredLevelCounterChoosesTheTemplate) {
    struct Case { std::vector<std::string> store; std::string templateName; };
    const Case cases[] = {
        {{}, "levels/01"},                                // fresh store: the first level
        {{"--set", "LevelCount=0"}, "levels/01"},
        {{"--set", "LevelCount=3"}, "levels/03"},
        {{"--level", "5"}, "levels/05"},                  // the last one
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
        auto race = [](const nlohmann::json& line) { return line["outcome"].dump() + line["frames"].dump() + line["winner"].dump(); };
        const std::string outcome = race(dumped.Outcome());
        const SimRun bare = RunTosstide(args);
        ASSERT_EQ(bare.exitCode, 0) << bare.output;
        EXPECT_EQ(race(nlohmann::json::parse(bare.output)), outcome);
        std::vector<std::string> sparse = args;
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
    WriteFile(dir / "huge.json", "[{\"frame\": 1, \"type\": \"press\", \"x\": 1e400, \"y\": 1}]");
    WriteFile(dir / "far.json", "[{\"frame\": 1, \"type\": \"press\", \"x\": 1e39, \"y\": 1}]");
    WriteFile(dir / "deep.json", std::string(1'000'000, '[') + std::string(1'000'000, ']'));
    struct Case { std::vector<std::string> args; int exitCode; std::string message; };
    const Case cases[] = {
        {{"sim", "--frames", "1", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"sim", "--frames", "many"}, 2, "option '--frames' needs a whole number, not 'many'"},
        {{"sim", "--frames", "1", "--screen", "1080"}, 2, "WIDTHxHEIGHT"},
        {{"sim"}, 2, "--until-finished"},
        {{"sim", "--frames", "1", "--script", (dir / "missing.json").string()}, 1, "missing.json: cannot read the script: no such file"},
        {{"sim", "--frames", "1", "--script", (dir / "broken.json").string()}, 1, "broken.json: /0/y: a pointer event needs y"},
        {{"sim", "--frames", "1", "--script", (dir / "notjson.json").string()}, 1, "notjson.json: bad JSON"},
        {{"sim", "--frames", "1", "--script", (dir / "huge.json").string()}, 1, "huge.json: bad JSON: number overflow"},
        {{"sim", "--frames", "1", "--script", (dir / "far.json").string()}, 1,
         "far.json: /0/x: 1e+39 pixels is not a pointer position"},
        {{"sim", "--frames", "1", "--script", (dir / "deep.json").string()}, 1,
         "deep.json: /0/0/0/0: arrays and objects nest deeper than 4 levels here"},
        {{"sim", "--frames", "1", "--level", "9"}, 1, "option '--level' 9 is beyond the level list ("},
        {{"nonsense"}, 2, "unknown mode 'nonsense'"},
    };
    for (const Case& c : cases) {
        const SimRun run = RunTosstide(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << run.output;
    }
}

}  // namespace
}  // namespace tt::test
