// Whole races on the real levels: the player's route can be won, the opponents race for real,
// and the tools that check and tune the levels say what they find.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SimRunner.h"

namespace tt::test {
namespace {

using nlohmann::json;

/// The last line of the output that is a JSON object: the run's outcome.
json OutcomeLine(const std::string& output) {
    // Later '{' lines replace earlier ones. Parsing runs with exceptions off, so a malformed line
    // becomes a discarded value instead of a throw, and output without such a line returns null.
    std::istringstream lines(output);
    std::string line;
    json last;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '{') {
            last = json::parse(line, nullptr, false);
        }
    }
    return last;
}

// Counts the files by extension and does not look at their names. The suite below turns the count
// into level numbers, so the levels must be numbered from 1 without gaps.
int LevelFileCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TT_CONTENT_DIR) / "levels")) {
        count += entry.path().extension() == ".json" ? 1 : 0;
    }
    return count;
}

// The parameter is a level number, counted from 1, as `--level` takes it.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheBotWinsThePlayersRouteAloneForSeveralSeeds) {
    const int level = GetParam();
    // Each seed is a separate run with a limit of 240 seconds, so a level passes when the bot wins
    // under each of the three. The failure text names level and seed, which is enough to repeat
    // the run by hand.
    for (const char* seed : {"1", "2", "3"}) {
        const SimRun run = RunTosstide({"sim", "--level", std::to_string(level), "--autoplay", "--solo", "--until-finished",
                                        "--max-seconds", "240", "--seed", seed});
        // Stops here on a failed run, because the outcome line read next can't be relied on then.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const json outcome = OutcomeLine(run.output);
        EXPECT_EQ(outcome["outcome"], "won") << "level " << level << " seed " << seed << ": " << run.output;
        EXPECT_EQ(outcome["winner"], "player");
    }
}

// Range leaves out its end, hence the + 1: with 12 level files it yields 1 to 12. The files are
// counted when the tests are registered, so a new level file is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Content, EveryLevel, ::testing::Range(1, LevelFileCount() + 1));

TEST(Race, TheSceneRunsOnBehindTheResultScreensWhileStrayBallsHitAFinishedRoute) {
    // Level 1, seed 1: a ball still in flight after the win hits the column of the last box,
    // which is gone; the run goes on to its last frame.
    const SimRun run = RunTosstide({"sim", "--level", "1", "--seed", "1", "--autoplay", "--frames", "1761"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json outcome = OutcomeLine(run.output);
    EXPECT_EQ(outcome["outcome"], "won") << run.output;
    // Shows that the win did not cut the run short: the frame count is the one asked for, with no
    // `--until-finished` to end it earlier.
    EXPECT_EQ(outcome["frames"], 1761);
}

TEST(Race, WithNoInputAnOpponentWinsAndThePlayerAndTheOtherOpponentFail) {
    const auto dir = TempDir("idle-race");
    // Without `--autoplay` nobody plays for the player. The dump file is asked for because the
    // checks below need the state of single frames, not just the outcome.
    const SimRun run = RunTosstide({"sim", "--level", "1", "--until-finished", "--max-seconds", "120"}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Outcome()["outcome"], "failed");
    const std::string winner = run.Outcome()["winner"].get<std::string>();
    // Must stop the test on any other name, since the next line takes everything that is not
    // "opponent 0" to be opponent 1.
    ASSERT_TRUE(winner == "opponent 0" || winner == "opponent 1") << winner;
    const std::size_t winnerIndex = winner == "opponent 0" ? 0 : 1;

    const auto frames = run.Frames();
    // A reference into `frames`, which therefore has to stay alive and unchanged while `last` is
    // used.
    const json& last = frames.back();
    EXPECT_TRUE(last["game"]["isGameFinished"].get<bool>());
    EXPECT_TRUE(last["game"]["isPlayerFailed"].get<bool>());
    EXPECT_TRUE(last["player"]["animation"]["isFailed"].get<bool>());
    // A turn of 180 and one of -180 degrees face the same way, so the sign is dropped before
    // comparing.
    EXPECT_NEAR(std::abs(last["player"]["rotation"][1].get<float>()), 180.0f, 1e-3f);
    // Guards the fixed indices 0 and 1 in the loop below.
    ASSERT_EQ(last["opponents"].size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const json& opponent = last["opponents"][k];
        // The dump counts opponents from 1 while the winner's name counts from 0: "opponent 0" is
        // entry 0 here, with opponentIndex 1.
        EXPECT_EQ(opponent["opponentIndex"], static_cast<int>(k) + 1);
        EXPECT_FALSE(opponent["nickname"].get<std::string>().empty());
        // Exactly one opponent may celebrate. If the winner is "opponent 1", entry 0 must show the
        // failed animation and entry 1 the won one.
        EXPECT_EQ(opponent["animation"]["isWon"].get<bool>(), k == winnerIndex) << k;
        EXPECT_EQ(opponent["animation"]["isFailed"].get<bool>(), k != winnerIndex) << k;
        EXPECT_NEAR(std::abs(opponent["rotation"][1].get<float>()), 180.0f, 1e-3f) << k;
    }
    EXPECT_TRUE(last["opponents"][winnerIndex]["isWon"].get<bool>());

    // The defeat is heard once, in the frame the race ends.
    int defeats = 0;
    // Gathered over the whole run, because the flag need not still be set in the last frame. It
    // shows that the opponent really acted.
    bool hasEnteredInput = false;
    for (const json& frame : frames) {
        for (const json& event : frame["events"]) {
            // Counts across the whole dump, so a sound repeated in a later frame makes 2 and fails
            // just as a missing one does.
            defeats += event["kind"] == "sound" && event["name"] == "Defeat" ? 1 : 0;
        }
        hasEnteredInput |= frame["opponents"][0]["isInputEntered"].get<bool>();
    }
    EXPECT_EQ(defeats, 1);
    EXPECT_TRUE(hasEnteredInput);
}

TEST(Race, SoloRemovesTheOpponentsAndTheirRoutesOnEveryTry) {
    const auto dir = TempDir("solo");
    // Asks for another try at frame 3 of 6, which leaves frames on both sides of the reload to
    // compare.
    WriteFile(dir / "again.json", R"([{"frame": 3, "type": "call", "name": "OpenAgain"}])");
    const SimRun run = RunTosstide(
        {"sim", "--level", "1", "--solo", "--frames", "6", "--script", (dir / "again.json").string()}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto frames = run.Frames();
    // The scene's clock falling back between frames 2 and 3 is the proof of the reload. Without it
    // the last frame might still belong to the first try, and the checks below would say nothing
    // about the second.
    ASSERT_GT(frames[2]["time"].get<double>(), frames[3]["time"].get<double>()) << "the scene was loaded again";
    // One frame from before the reload and one from after it.
    for (const json& frame : {frames[1], frames.back()}) {
        EXPECT_TRUE(frame["opponents"].empty());
        for (const json& box : frame["boxes"]) {
            // Owner 0 is the one left in a solo run; a box with another owner would be a remnant
            // of an opponent's route.
            EXPECT_EQ(box["owner"], 0);
        }
        for (const json& ball : frame["balls"]) {
            EXPECT_EQ(ball["ownerIndex"], 0);
        }
    }
}

TEST(Balance, ReportsEachOpponentAndTheBotAndRefusesBadOptions) {
    // One level and one seed keep the run short while still giving a line for each racer.
    const SimRun run = RunTosstide({"balance", "--levels", "1", "--seeds", "1", "--max-seconds", "120"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("levels/01  opponent 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("levels/01  opponent 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("levels/01  bot player"), std::string::npos) << run.output;

    // Each row pairs a command line with a piece of its message. The first piece ends before the
    // highest level number, so adding levels doesn't break it as long as there are fewer than 99.
    // The row "1,x" shows that one bad entry refuses the list even beside a good one.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } bad[] = {
        {{"balance", "--levels", "99"}, "option '--levels' needs level numbers from 1 to"},
        {{"balance", "--levels", "1,x"}, "option '--levels' needs level numbers"},
        {{"balance", "--seeds", "0"}, "option '--seeds' needs a count from 1 to 10000"},
        {{"balance", "--turbo"}, "unknown option"},
    };
    for (const auto& c : bad) {
        const SimRun refused = RunTosstide(c.arguments);
        // Bad options exit with 2, which keeps them apart from the 1 that `validate` returns for
        // faults in the content.
        EXPECT_EQ(refused.exitCode, 2) << c.arguments.back();
        EXPECT_NE(refused.output.find(c.message), std::string::npos) << refused.output;
    }
}

TEST(Validate, TheShippedContentIsCleanAndAFaultNamesFileAndPath) {
    const SimRun clean = RunTosstide({"validate"});
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    // The comma is part of the search: a plain "0 faults" would also be found in "10 faults".
    EXPECT_NE(clean.output.find(", 0 faults"), std::string::npos) << clean.output;

    const auto dir = TempDir("validate");
    // Works on a copy, so the damage done below does not reach the shipped content.
    std::filesystem::copy(TT_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    const auto level = dir / "content" / "levels" / "01.json";
    std::ifstream in(level);
    json broken = json::parse(in);
    broken["components"][0]["levelType"] = 7;
    WriteFile(level, broken.dump());
    const SimRun faulty = RunTosstide({"validate", "--content", (dir / "content").string()});
    EXPECT_EQ(faulty.exitCode, 1) << faulty.output;
    EXPECT_NE(faulty.output.find("content/levels/01.json: /components/0/levelType"), std::string::npos) << faulty.output;
    EXPECT_NE(faulty.output.find(", 1 faults"), std::string::npos) << faulty.output;

    // The sound list's clips are decoded: a missing one (the player's knock and the opponents'
    // share it) and one that is no Ogg Vorbis file are faults.
    std::filesystem::remove(dir / "content" / "sounds" / "Block.ogg");
    // Begins with the signature of an Ogg page, so a check of the first four bytes would let it
    // through; the fault appears only when the clip is really decoded.
    WriteFile(dir / "content" / "sounds" / "Point.ogg", "OggS, but no more");
    const SimRun noClips = RunTosstide({"validate", "--content", (dir / "content").string()});
    EXPECT_EQ(noClips.exitCode, 1) << noClips.output;
    for (const char* fault : {"scenes/MainLevel.json: /objects/0/components/0/sounds/1/clip: ",
                              "scenes/MainLevel.json: /objects/0/components/0/sounds/2/clip: cannot open ",
                              "scenes/MainLevel.json: /objects/0/components/0/sounds/12/clip: cannot open "}) {
        EXPECT_NE(noClips.output.find(fault), std::string::npos) << fault << "\n" << noClips.output;
    }
    // The level broken above is still in the folder: 1 fault for its levelType, 1 for Point.ogg
    // and 2 for Block.ogg, which two sounds use, make 4.
    EXPECT_NE(noClips.output.find(", 4 faults"), std::string::npos) << noClips.output;
}

TEST(Validate, ALevelsBackgroundColourBeyondThePaletteIsCaughtByValidateAndAtStartUp) {
    const auto dir = TempDir("validate-palette");
    std::filesystem::copy(TT_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    const auto level = dir / "content" / "levels" / "04.json";
    std::ifstream in(level);
    json broken = json::parse(in);
    in.close();
    // The test rests on level 4 being of type 0; if the shipped level changes, this stops with a
    // clear reason instead of a puzzling failure further down.
    ASSERT_EQ(broken["components"][0]["levelType"], 0) << "a plain level";
    broken["components"][0]["bgColorIndex"] = 40;
    WriteFile(level, broken.dump());

    const SimRun faulty = RunTosstide({"validate", "--content", (dir / "content").string()});
    EXPECT_EQ(faulty.exitCode, 1) << faulty.output;
    // The fault is filed under the scene, which holds the palette, and its text then names the
    // level that asks for the colour. Both parts are checked, since a reader needs both to find
    // the cause.
    EXPECT_NE(faulty.output.find("content/scenes/MainLevel.json: "), std::string::npos) << faulty.output;
    EXPECT_NE(faulty.output.find("bgColors: levels/04.json: the LevelController on '"), std::string::npos) << faulty.output;
    EXPECT_NE(faulty.output.find("asks for background colour 40"), std::string::npos) << faulty.output;

    // A run reads the level it plays and runs the same check on it: a run of that level is
    // refused with the message, while another level plays.
    const SimRun started = RunTosstide({"sim", "--content", (dir / "content").string(), "--level", "4", "--frames", "1"});
    EXPECT_EQ(started.exitCode, 1) << started.output;
    EXPECT_NE(started.output.find("content/scenes/MainLevel.json: /objects/"), std::string::npos) << started.output;
    EXPECT_NE(started.output.find("levels/04.json: the LevelController on '"), std::string::npos) << started.output;
    const SimRun other = RunTosstide({"sim", "--content", (dir / "content").string(), "--level", "1", "--frames", "1"});
    EXPECT_EQ(other.exitCode, 0) << other.output;
}

}  // namespace
}  // namespace tt::test
