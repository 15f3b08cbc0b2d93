/*
 * Reduces lists of run results to the figures a report shows. Win rates go through WinCount with
 * the player as winner 0, while WinningTimes feeds Median to give a typical winning time.
 */
#include "app/balance/BalanceReport.h"

#include <algorithm>

namespace tt {

namespace {

// No runs count as a rate of 0, which avoids dividing zero by zero.
double PlayerWinRate(const std::vector<SimResult>& runs) {
    return runs.empty() ? 0.0 : static_cast<double>(WinCount(runs, 0)) / static_cast<double>(runs.size());
}

}  // namespace

double LevelReport::BotWinRate() const { return PlayerWinRate(versusBot); }

double LevelReport::PersonWinRate() const { return PlayerWinRate(versusPerson); }

std::vector<double> LevelReport::RaceLengths() const {
    std::vector<double> lengths;
    for (const SimResult& run : versusBot) {
        lengths.push_back(run.seconds);
    }
    return lengths;
}

const char* LevelKindName(int levelType) {
    switch (levelType) {
        case 0:
            return "plain";
        case 1:
            return "water";
        case 2:
            return "preview";
        default:
            return "other";
    }
}

std::vector<double> WinningTimes(const std::vector<SimResult>& runs, int winner) {
    std::vector<double> times;
    for (const SimResult& run : runs) {
        if (run.winner == winner) {
            times.push_back(run.seconds);
        }
    }
    return times;
}

int WinCount(const std::vector<SimResult>& runs, int winner) {
    return static_cast<int>(
        std::count_if(runs.begin(), runs.end(), [&](const SimResult& run) { return run.winner == winner; }));
}

// Takes its own copy, so sorting leaves the caller's order alone. For 10, 14, 20 and 30 the middle
// index is 2, and the result is (14 + 20) / 2 = 17.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace tt
