// The figures a balance run reads from its runs: medians, win counts and rates, race lengths.
#include <gtest/gtest.h>

#include "app/balance/BalanceReport.h"

namespace tt {
namespace {

SimResult Result(int winner, double seconds) {
    SimResult result;
    result.winner = winner;
    result.seconds = seconds;
    result.outcome = winner == 0 ? "won" : winner > 0 ? "failed" : "unfinished";
    return result;
}

TEST(BalanceReport, MedianOfNoneOneOddAndEvenCounts) {
    const struct {
        std::vector<double> values;
        std::optional<double> median;
    } cases[] = {
        {{}, std::nullopt},  // nothing finished: no figure rather than a zero
        {{7.0}, 7.0},
        {{30.0, 10.0, 20.0}, 20.0},        // unsorted input
        {{40.0, 10.0, 30.0, 20.0}, 25.0},  // even: the mean of the two middle ones
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Median(c.values), c.median);
    }
}

TEST(BalanceReport, WinsTimesAndTheBotsRateCountOnlyTheirWinner) {
    LevelReport report;
    report.versusBot = {Result(0, 21.0), Result(1, 25.0), Result(0, 23.0), Result(2, 30.0), Result(-1, 180.0)};
    EXPECT_EQ(WinCount(report.versusBot, 0), 2);
    EXPECT_EQ(WinCount(report.versusBot, 1), 1);
    EXPECT_EQ(WinCount(report.versusBot, -1), 1);
    EXPECT_EQ(WinningTimes(report.versusBot, 0), (std::vector<double>{21.0, 23.0}));
    EXPECT_EQ(WinningTimes(report.versusBot, 2), (std::vector<double>{30.0}));
    EXPECT_DOUBLE_EQ(report.BotWinRate(), 0.4);
    // Every race counts for its length, the unfinished one too.
    EXPECT_EQ(report.RaceLengths(), (std::vector<double>{21.0, 25.0, 23.0, 30.0, 180.0}));
    EXPECT_DOUBLE_EQ(LevelReport{}.BotWinRate(), 0.0);
}

}  // namespace
}  // namespace tt
