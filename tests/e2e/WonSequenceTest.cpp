// The won sequence on the real play scene: after a won race the ranking table stops after 12,
// 24, 36 or 48 start-overs and shows its next button; next, the wheel's button, a spin, the
// multiplied balance in the store, close, and the next level; the combo pop-ups on the way.
#include <gtest/gtest.h>

#include <set>

#include "SimRunner.h"
#include "platform/store/SqliteStore.h"

namespace tt::test {
namespace {

using nlohmann::json;

/// Long enough for the first level's race, the 2 s before the table, its 1 s wait and 48 passes.
constexpr int raceAndRankingFrames = 3000;  // level 1 takes the bot up to 28 s
constexpr int every = 5;

std::vector<std::string> RaceArguments(int seed) {
    return {"sim",
            "--level",
            "1",
            "--solo",
            "--autoplay",
            "--seed",
            std::to_string(seed),
            "--frames",
            std::to_string(raceAndRankingFrames),
            "--every",
            std::to_string(every)};
}

/// The first dumped frame whose ranking shows its next button, or null.
const json* FirstStopped(const SimRun& run) {
    for (const json& frame : run.Frames()) {
        if (frame["ranking"].is_object() && frame["ranking"]["rankingNextBtn"].get<bool>()) {
            return &frame;
        }
    }
    return nullptr;
}

TEST(WonSequence, TheRankingStopsAfterItsPassesWithTheNextButtonAndTheNumbersOfItsLastStartOver) {
    std::set<int> passes;
    for (int seed = 1; seed <= 16 && passes.size() < 4; ++seed) {
        SCOPED_TRACE(seed);
        const auto dir = TempDir("won-ranking-" + std::to_string(seed));
        const SimRun run = RunTosstide(RaceArguments(seed), dir / "dump.jsonl");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.Outcome()["outcome"], "won");
        const json* stopped = FirstStopped(run);
        ASSERT_NE(stopped, nullptr) << "the table never stopped";
        const json& ranking = (*stopped)["ranking"];
        const int total = ranking["passes"].get<int>();
        ASSERT_TRUE(total == 12 || total == 24 || total == 36 || total == 48) << total;
        passes.insert(total);
        EXPECT_EQ(ranking["scrollCount"], total);
        // The last start-over shows the numbers the one before it reached: 16 lower each time.
        EXPECT_EQ(ranking["rows"][0][0], "#" + std::to_string(35000 - 16 * (total - 1)));
        EXPECT_EQ(ranking["player"][0], "#" + std::to_string(35004 - 16 * (total - 1)));
        EXPECT_EQ(ranking["player"][1], "You");
        EXPECT_EQ(ranking["rows"][1][1], "Anonymous");
        // Before it stopped, the button was hidden; after, nothing moves.
        for (const json& frame : run.Frames()) {
            if (!frame["ranking"].is_object()) {
                continue;
            }
            if (frame["frame"].get<long long>() < (*stopped)["frame"].get<long long>()) {
                EXPECT_FALSE(frame["ranking"]["rankingNextBtn"].get<bool>());
            } else {
                EXPECT_EQ(frame["ranking"]["container"], ranking["container"]);
                EXPECT_EQ(frame["ranking"]["scrollCount"], total);
            }
        }
    }
    EXPECT_EQ(passes, (std::set<int>{12, 24, 36, 48})) << "some pass counts never came up in these seeds";
}

TEST(WonSequence, NextSpinCloseAndTheNextLevelKeepTheMultipliedBalance) {
    constexpr int seed = 3;
    constexpr int balance = 100;
    const auto dir = TempDir("won-wheel");
    // Where the table stops with this seed.
    const SimRun first = RunTosstide(RaceArguments(seed), dir / "first.jsonl");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const json* stopped = FirstStopped(first);
    ASSERT_NE(stopped, nullptr);
    const long long next = (*stopped)["frame"].get<long long>() + 10;
    const long long spin = next + 20;
    const long long close = spin + 330;  // the spin takes 5 s
    const long long again = close + 20;
    WriteFile(dir / "script.json", json::array({
                                                   {{"frame", next}, {"type", "tap"}, {"name", "NextButton"}},
                                                   {{"frame", next + 10}, {"type", "tap"}, {"name", "WheelButton"}},
                                                   {{"frame", spin}, {"type", "tap"}, {"name", "SpinButton"}},
                                                   {{"frame", spin + 5}, {"type", "call"}, {"name", "Spin"}},
                                                   {{"frame", close}, {"type", "tap"}, {"name", "CloseButton"}},
                                                   {{"frame", again}, {"type", "call"}, {"name", "OpenAgain"}},
                                               })
                                       .dump());
    const auto storeFile = dir / "store.sqlite3";
    const SimRun run = RunTosstide({"sim", "--level", "1", "--solo", "--autoplay", "--seed", std::to_string(seed), "--set",
                                    "DiamondCount=" + std::to_string(balance), "--store", storeFile.string(), "--script",
                                    (dir / "script.json").string(), "--frames", std::to_string(again + 20), "--every", "1"},
                                   dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto at = [&](long long frame) -> const json& { return run.Frames()[static_cast<std::size_t>(frame)]; };
    // Next: the won screen with its wheel button and the earned diamonds, the wheel closed.
    const json& won = at(next + 5)["wheel"];
    ASSERT_TRUE(won.is_object());
    EXPECT_FALSE(won["isShown"].get<bool>());
    EXPECT_TRUE(won["wheelBtn"].get<bool>());
    EXPECT_TRUE(at(next + 5)["ranking"].is_null());
    const int earned = std::stoi(won["earned"].get<std::string>());
    EXPECT_GT(earned, 0);
    // The wheel's button opens it; spinning; a second spin while it turns changes nothing.
    EXPECT_TRUE(at(spin - 5)["wheel"]["isShown"].get<bool>());
    EXPECT_FALSE(at(spin - 5)["wheel"]["wheelBtn"].get<bool>()) << "the wheel's button hides itself";
    EXPECT_TRUE(at(spin)["wheel"]["m_spinning"].get<bool>());
    EXPECT_TRUE(at(spin)["wheel"]["spinBtn"].get<bool>());
    EXPECT_TRUE(at(spin)["wheel"]["multiplierText"].is_null());
    // Stopped: the multiplier applied, spin hidden, close shown.
    const json& stoppedWheel = at(close - 5)["wheel"];
    EXPECT_FALSE(stoppedWheel["m_spinning"].get<bool>());
    EXPECT_FALSE(stoppedWheel["spinBtn"].get<bool>());
    EXPECT_TRUE(stoppedWheel["closeBtn"].get<bool>());
    const int multiplier = stoppedWheel["adRewardMultiplier"].get<int>();
    ASSERT_GE(multiplier, 2);
    ASSERT_LE(multiplier, 5);
    EXPECT_EQ(stoppedWheel["multiplierText"], "X" + std::to_string(multiplier));
    EXPECT_EQ(stoppedWheel["earned"], std::to_string(earned * multiplier));
    const float angle = stoppedWheel["angle"].get<float>();
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
    // Closed: the wheel's panel goes, the won screen stays with the multiplied count.
    EXPECT_FALSE(at(close + 5)["wheel"]["isShown"].get<bool>());
    EXPECT_EQ(at(close + 5)["wheel"]["earned"], std::to_string(earned * multiplier));
    // The next level: a fresh play scene, nothing of the won sequence left.
    EXPECT_TRUE(at(again + 5)["wheel"].is_null());
    EXPECT_FALSE(at(again + 5)["game"]["isGameFinished"].get<bool>());

    auto opened = SqliteStore::Open(storeFile);
    ASSERT_TRUE(opened.warning.empty()) << opened.warning;
    EXPECT_EQ(opened.store->GetInt("DiamondCount"), balance + earned * multiplier);
    EXPECT_EQ(opened.store->GetInt("LevelCount"), 2);
    EXPECT_EQ(opened.store->GetInt("Rank"), 35000 - 16 * (*stopped)["ranking"]["passes"].get<int>());
}

TEST(WonSequence, CollectedBallsShowCounterPopupsFromTwoAndAMessageEveryThird) {
    const auto dir = TempDir("won-popups");
    const SimRun run =
        RunTosstide({"sim", "--level", "1", "--solo", "--autoplay", "--until-finished", "--every", "1"}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::set<std::string> counters;
    bool hasMessage = false;
    for (const json& frame : run.Frames()) {
        for (const json& popup : frame["popups"]) {
            const std::string text = popup["text"].get<std::string>();
            if (popup["name"] == "ComboCounter") {
                counters.insert(text);
                EXPECT_NE(text, "X1") << "a first ball is no combo";
            } else {
                hasMessage = true;
                EXPECT_FLOAT_EQ(popup["position"][0].get<float>(), 0.0f);
                EXPECT_FALSE(popup["emoji"].is_null());
            }
            EXPECT_GE(popup["opacity"].get<float>(), 0.0f);
            EXPECT_LE(popup["opacity"].get<float>(), 1.0f);
        }
    }
    EXPECT_TRUE(counters.count("X2") == 1) << "a second ball in a row shows X2";
    EXPECT_TRUE(hasMessage == (counters.count("X3") == 1)) << "a third in a row brings a message";
}

}  // namespace
}  // namespace tt::test
