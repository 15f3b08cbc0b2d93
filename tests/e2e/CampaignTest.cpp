// The shipped level list as a campaign, measured with `tosstide balance`: levels of each kind in
// turn, every level won by the bot alone and finished by every opponent alone where no shark
// ends the run. TT_CAMPAIGN_SEEDS=50 also holds the difficulty curve to its rules (the person
// model's win rates and the race lengths need that many seeds to mean something); CI plays one
// seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "SimRunner.h"

namespace tt::test {
namespace {

struct CurveRow {
    int level = 0;
    std::string kind;
    double personWinPercent = 0.0;
    double botWinPercent = 0.0;
    double raceMedian = 0.0;
    std::string botAlone;                     ///< "N/N"
    std::vector<std::string> opponentsAlone;  ///< "(N/N)" each
};

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream parts(line.substr(1));
    std::string cell;
    while (std::getline(parts, cell, '|')) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

/// The rows of the Markdown curve that balance prints last.
std::vector<CurveRow> ReadCurve(const std::string& output) {
    std::vector<CurveRow> rows;
    std::stringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("| ", 0) != 0 || line.rfind("| level", 0) == 0) {
            continue;
        }
        const auto cells = Cells(line);
        if (cells.size() < 8) {
            continue;
        }
        CurveRow row;
        row.level = std::stoi(cells[0]);
        row.kind = cells[2];
        row.personWinPercent = std::stod(cells[3]);
        row.botWinPercent = std::stod(cells[4]);
        row.raceMedian = std::stod(cells[5]);
        row.botAlone = cells[6];
        std::stringstream opponents(cells[7]);
        std::string entry;
        while (std::getline(opponents, entry, ',')) {
            row.opponentsAlone.push_back(entry.substr(entry.find('(')));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Campaign, KindsAlternateEveryLevelIsWonAloneAndTheCurveHolds) {
    const char* asked = std::getenv("TT_CAMPAIGN_SEEDS");
    const int seeds = asked != nullptr ? std::atoi(asked) : 1;
    ASSERT_GE(seeds, 1);
    const std::string all = std::to_string(seeds) + "/" + std::to_string(seeds);
    const SimRun run = RunTosstide({"balance", "--seeds", std::to_string(seeds), "--jobs", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<CurveRow> rows = ReadCurve(run.output);
    ASSERT_GE(rows.size(), 15u) << run.output;

    const std::string kinds[] = {"plain", "water", "preview"};
    int counts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CurveRow& row = rows[i];
        SCOPED_TRACE("level " + std::to_string(row.level));
        EXPECT_EQ(row.kind, kinds[i % 3]) << "plain, water and preview levels take turns";
        ++counts[i % 3];
        EXPECT_EQ(row.botAlone, all) << "the bot alone wins every seed";
        if (row.kind != "water") {
            // In water levels an idle player is soon the shark's, which ends the run.
            for (const std::string& alone : row.opponentsAlone) {
                EXPECT_EQ(alone, "(" + all + ")") << "every opponent finishes its route alone";
            }
        }
    }
    for (int count : counts) {
        EXPECT_GE(count, 5);
    }
    if (seeds < 50) {
        return;
    }
    // The person model wins the first two levels nearly always and the last one a third to a half
    // of the time, falling on the way without a jump back up.
    EXPECT_GE(rows[0].personWinPercent, 90.0);
    EXPECT_GE(rows[1].personWinPercent, 90.0);
    EXPECT_GE(rows.back().personWinPercent, 30.0);
    EXPECT_LE(rows.back().personWinPercent, 50.0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(rows[i].level));
        EXPECT_GE(rows[i].raceMedian, 15.0);
        EXPECT_LE(rows[i].raceMedian, 60.0);
        if (i > 0) {
            EXPECT_LE(rows[i].personWinPercent - rows[i - 1].personWinPercent, 20.0)
                << "the person's win rate never jumps up";
        }
    }
}

}  // namespace
}  // namespace tt::test
