// A window run recorded with `play --record` replays in `sim` frame for frame, and a replay on
// changed content says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SimRunner.h"

namespace tt::test {
namespace {

// Two throws at the first box of a plain level, the second as a quick tap-and-flick, and some
// typing that no field takes.
constexpr const char* aimScript = R"([
  {"frame": 30, "type": "text", "text": "Ann"},
  {"frame": 31, "type": "key", "name": "Backspace"},
  {"frame": 40, "type": "press", "x": 270, "y": 300},
  {"frame": 43, "type": "move", "x": 272, "y": 380},
  {"frame": 46, "type": "release", "x": 275, "y": 470},
  {"frame": 120, "type": "press", "x": 270, "y": 300},
  {"frame": 121, "type": "release", "x": 270, "y": 480}
])";

// An absent or unreadable file leaves the stream empty, and nlohmann's parse then throws
// parse_error, so a run that wrote no recording ends the test with an exception instead of
// returning null.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

/// A window run of `frames` frames on the real clock, recorded and dumped.
SimRun RecordWindowRun(const std::filesystem::path& dir, int frames) {
    // SDL reads this variable when it picks its video driver, so it has to be set before the run
    // starts. The last argument replaces a value already in the environment, and the setting stays
    // for the tests that follow in the same process.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WriteFile(dir / "aim.json", aimScript);
    return RunTosstide(
        {"play", "--level", "4", "--seed", "3", "--frames", std::to_string(frames), "--script", (dir / "aim.json").string(),
         "--store", (dir / "store.sqlite3").string(), "--record", (dir / "recording.json").string()},
        dir / "play.jsonl");
}

TEST(RecordReplay, TheSimReplaysAWindowRunFrameForFrame) {
    const auto dir = TempDir("record");
    constexpr int frames = 200;
    const SimRun played = RecordWindowRun(dir, frames);
    // Stops here on a failed run, because the recording read next may not have been written; the
    // run's output goes into the message.
    ASSERT_EQ(played.exitCode, 0) << played.output;

    const nlohmann::json recording = ReadJson(dir / "recording.json");
    EXPECT_EQ(recording["frames"], frames);
    // One time per frame, which is what lets the replay step the same uneven frames as the real
    // clock did.
    ASSERT_EQ(recording["frameTimes"].size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(recording["content"]["file"], "levels/04");
    // rfind with start 0 can match only at position 0, so this is a starts-with check. The digits
    // after the prefix are left open, so editing the level does not break the test.
    EXPECT_EQ(recording["content"]["hash"].get<std::string>().rfind("fnv1a64:", 0), 0u);
    EXPECT_EQ(recording["store"]["LevelCount"], 4);
    // The start of play is recorded as an event of its own ahead of the script's, so the script's
    // event 0 is found at index 1 and its event 1 at index 2.
    EXPECT_EQ(recording["events"][0]["name"], "StartGame");
    EXPECT_EQ(recording["events"][1], (nlohmann::json{{"frame", 30}, {"type", "text"}, {"text", "Ann"}}));
    EXPECT_EQ(recording["events"][2], (nlohmann::json{{"frame", 31}, {"type", "key"}, {"name", "Backspace"}}));

    const SimRun replayed = RunTosstide({"sim", "--script", (dir / "recording.json").string()}, dir / "sim.jsonl");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replayed.output.find("recorded on"), std::string::npos) << replayed.output;
    ASSERT_EQ(replayed.lines.size(), played.lines.size());
    // The real clock's uneven frames are the run's own: the replay steps the same ones.
    for (std::size_t i = 1; i < played.lines.size(); ++i) {
        ASSERT_EQ(replayed.lines[i], played.lines[i]) << "line " << i << " of the dump differs";
    }
    EXPECT_EQ(replayed.Outcome()["frames"], frames);
    // The recorded drag threw.
    int throws = 0;
    for (const auto& frame : replayed.Frames()) {
        for (const auto& event : frame["events"]) {
            // && binds tighter than ?:, so this adds 1 only for an event that is both a sound and
            // named Throw. The script drags twice, but one throw is enough to pass.
            throws += event["kind"] == "sound" && event["name"] == "Throw" ? 1 : 0;
        }
    }
    EXPECT_GE(throws, 1);
}

TEST(RecordReplay, AFirstLaunchReplaysWithItsInstructions) {
    const auto dir = TempDir("record-first");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A fresh store: the instructions come first; a tap puts them away, Play starts, one throw.
    WriteFile(dir / "first.json", R"([
      {"frame": 5, "type": "tap", "name": "InstructionScreen"},
      {"frame": 10, "type": "tap", "name": "PlayButton"},
      {"frame": 40, "type": "press", "x": 270, "y": 300},
      {"frame": 46, "type": "release", "x": 272, "y": 470}
    ])");
    constexpr int frames = 120;
    // With --no-start the run waits on the start screen, so the script itself has to tap through
    // to the game.
    const SimRun played = RunTosstide(
        {"play", "--no-start", "--seed", "2", "--frames", std::to_string(frames), "--script", (dir / "first.json").string(),
         "--store", (dir / "fresh.sqlite3").string(), "--record", (dir / "recording.json").string()},
        dir / "play.jsonl");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const nlohmann::json recording = ReadJson(dir / "recording.json");
    EXPECT_FALSE(recording.contains("level")) << "nothing stored a level yet";
    EXPECT_FALSE(recording["store"].contains("LevelCount"));

    const SimRun replayed = RunTosstide({"sim", "--script", (dir / "recording.json").string()}, dir / "sim.jsonl");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    ASSERT_EQ(replayed.lines.size(), played.lines.size());
    for (std::size_t i = 1; i < played.lines.size(); ++i) {
        ASSERT_EQ(replayed.lines[i], played.lines[i]) << "line " << i << " of the dump differs";
    }
    const auto& replayFrames = replayed.Frames();
    // Frames are taken by position below, the highest being 30, so a short dump has to stop the
    // test first. Position 30 is 20 frames after the tap on PlayButton at frame 10.
    ASSERT_GT(replayFrames.size(), 40u);
    const auto isShown = [](const nlohmann::json& frame, const char* screen) {
        for (const auto& name : frame["screens"]) {
            if (name == screen) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(isShown(replayFrames[0], "instructionScreen")) << "the replay shows the instructions again";
    EXPECT_TRUE(replayFrames[30]["game"]["isGameStarted"].get<bool>()) << "and the race starts";
}

TEST(RecordReplay, AReplayOnChangedContentSaysSo) {
    const auto dir = TempDir("record-changed");
    // 60 frames cover the first drag, frames 40 to 46; the second one at frame 120 is past the end
    // of this run.
    const SimRun played = RecordWindowRun(dir, 60);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const auto content = dir / "content";
    // The edit below goes into a copy, so the real content stays as the other tests expect it.
    std::filesystem::copy(TT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    {
        // The added newline changes the file's bytes but not its JSON meaning, so the hash differs
        // while the level still loads. The inner block closes the stream, which flushes the
        // newline to disk before the sim reads the file.
        std::ofstream level(content / "levels" / "04.json", std::ios::app);
        level << "\n";
    }
    const SimRun replayed =
        RunTosstide({"sim", "--script", (dir / "recording.json").string(), "--content", content.string()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("recording.json: the script was recorded on other content: levels/04 was fnv1a64:"),
              std::string::npos)
        << replayed.output;

    // Here the content is unchanged and the explicit --level disagrees with the recording, which
    // gives a different message from the changed hash.
    const SimRun otherLevel = RunTosstide({"sim", "--script", (dir / "recording.json").string(), "--level", "5"});
    EXPECT_NE(otherLevel.output.find("recorded on levels/04, but this run plays levels/05"), std::string::npos)
        << otherLevel.output;
}

}  // namespace
}  // namespace tt::test
