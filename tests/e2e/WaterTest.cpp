// Water levels end to end: the water rises on its timetable and the shark takes a player who
// stops collecting balls.
#include <gtest/gtest.h>

#include "SimRunner.h"

namespace tt::test {
namespace {

using nlohmann::json;

TEST(Water, TheSharkTakesAnIdlePlayerAndTheRaceIsLost) {
    const auto dir = TempDir("water-idle");
    const SimRun run = RunTosstide({"sim", "--level", "2", "--frames", "900"}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Header()["levelType"], 1);
    EXPECT_EQ(run.Outcome()["outcome"], "failed");

    const auto frames = run.Frames();
    long long attackFrame = -1;
    long long screamFrame = -1;
    long long defeatFrame = -1;
    for (const json& frame : frames) {
        for (const json& event : frame["events"]) {
            if (event["kind"] == "log" && event["name"] == "ggCharacter0") {
                attackFrame = frame["frame"].get<long long>();
            }
            if (event["kind"] == "sound" && event["name"] == "Scream") {
                screamFrame = frame["frame"].get<long long>();
            }
            if (event["kind"] == "sound" && event["name"] == "Defeat") {
                defeatFrame = frame["frame"].get<long long>();
            }
        }
    }
    // The shark goes for the player, reaches it, then drags it under and the race is lost.
    ASSERT_GE(attackFrame, 0);
    EXPECT_LT(attackFrame, screamFrame);
    EXPECT_LT(screamFrame, defeatFrame);
    const json& attack = frames[static_cast<std::size_t>(attackFrame)];
    EXPECT_EQ(attack["shark"]["currentTarget"], "Character0");
    EXPECT_TRUE(attack["shark"]["isAttacked"].get<bool>());
    // The water had risen from its start by then.
    EXPECT_GT(attack["water"][1].get<float>(), frames.front()["water"][1].get<float>());

    const json& last = frames.back();
    EXPECT_TRUE(last["game"]["isPlayerFailed"].get<bool>());
    EXPECT_FALSE(last["player"]["isActive"].get<bool>());
    EXPECT_TRUE(last["player"]["animation"]["isFailed"].get<bool>());
    for (const json& target : last["shark"]["targets"]) {
        EXPECT_NE(target, "Character0") << "a caught character is never hunted again";
    }
    // The shark swims its patrol on after the race.
    EXPECT_FALSE(last["shark"]["isAttacked"].get<bool>());
    EXPECT_NE(last["shark"]["position"], frames[frames.size() - 30]["shark"]["position"]);
}

TEST(Water, APlayerWhoKeepsCollectingClimbsOutOfReachAndWins) {
    const auto dir = TempDir("water-bot");
    const SimRun run = RunTosstide({"sim", "--level", "2", "--solo", "--autoplay", "--until-finished"}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Outcome()["outcome"], "won");
    const json& last = run.Frames().back();
    EXPECT_TRUE(last["player"]["isActive"].get<bool>());
    // Each collected ball stacked a block under the character.
    EXPECT_GE(last["player"]["stackBlocks"].get<int>(), last["player"]["ballCount"].get<int>());
    EXPECT_GT(last["player"]["position"][1].get<float>(), last["water"][1].get<float>());
}

}  // namespace
}  // namespace tt::test
