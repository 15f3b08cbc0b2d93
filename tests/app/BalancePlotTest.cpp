// The balance picture: two bars per level, at the bot's and the person's win rates, in its kind's
// colour, a dot per race
// against the bot (filled when the bot won), a cross per opponent's median time alone, both axes
// labelled.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/balance/BalancePlot.h"

namespace tt {
namespace {

SimResult Result(int winner, double seconds) {
    SimResult result;
    result.winner = winner;
    result.seconds = seconds;
    return result;
}

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

/// Three levels, one of each kind, with two seeds each.
std::vector<LevelReport> Reports() {
    std::vector<LevelReport> reports(3);
    for (int i = 0; i < 3; ++i) {
        LevelReport& report = reports[static_cast<std::size_t>(i)];
        report.level = i + 1;
        report.levelType = i;
        report.templateName = "levels/0" + std::to_string(i + 1);
        report.alone = {{Result(1, 30.0 + i), Result(1, 34.0 + i)}, {Result(2, 40.0), Result(-1, 180.0)}};
        report.versusBot = {Result(0, 25.0), Result(i == 0 ? 0 : 1, 28.0)};
        report.versusPerson = {Result(i == 2 ? 1 : 0, 27.0), Result(1, 29.0)};
    }
    reports[2].alone[1] = {Result(-1, 180.0), Result(-1, 180.0)};  // an opponent that never finished alone
    return reports;
}

TEST(BalancePlot, DrawsBarsDotsCrossesAndLabelledAxes) {
    const std::string svg = PlotSvg(Reports(), 2, 180.0);
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    for (const char* label : {"win rate: bot (light), person (dark bars)", "seconds of game time (dots, crosses)", ">level<",
                              ">plain<", ">water<", ">preview<", "2 seeds per level, runs end at 180 s"}) {
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    }
    // Bars: the bot won both races of the plain level (100) and one of two elsewhere (50); the
    // person won one of two on the first two levels and none on the last. A bar's height is the
    // rate times the plot's height.
    const auto Bars = [&](const char* opacity) {
        const std::regex bar(std::string("<rect x=\"[0-9.]+\" y=\"([0-9.]+)\" width=\"[0-9.]+\" height=\"([0-9.]+)\" "
                                         "fill=\"(#[0-9a-f]+)\" fill-opacity=\"") +
                             opacity + "\"/>");
        std::vector<std::pair<double, std::string>> found;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), bar); it != std::sregex_iterator(); ++it) {
            found.emplace_back(std::stod((*it)[2]), (*it)[3]);
        }
        return found;
    };
    const auto bot = Bars("0.45");
    const auto person = Bars("0.95");
    ASSERT_GE(bot.size(), 3u);  // then the legend's swatches
    ASSERT_GE(person.size(), 3u);
    EXPECT_DOUBLE_EQ(bot[0].first, 2.0 * bot[1].first);
    EXPECT_DOUBLE_EQ(bot[1].first, bot[2].first);
    EXPECT_DOUBLE_EQ(person[0].first, bot[1].first);
    EXPECT_DOUBLE_EQ(person[1].first, bot[1].first);
    EXPECT_DOUBLE_EQ(person[2].first, 0.0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bot[i].second, person[i].second) << "both bars of a level in its kind's colour";
    }
    EXPECT_NE(bot[0].second, bot[1].second);
    EXPECT_NE(bot[1].second, bot[2].second);
    EXPECT_NE(bot[0].second, bot[2].second);
    EXPECT_EQ(Count(svg, ">100<"), 1);
    EXPECT_EQ(Count(svg, ">50<"), 4);
    // Dots: six races and two legend dots; filled ones are the bot's wins (4 and 1 in the legend).
    EXPECT_EQ(Count(svg, "<circle"), 6 + 2);
    EXPECT_EQ(Count(svg, "<circle") - Count(svg, "fill=\"#ffffff\" stroke=\"#1f2a44\""), 4 + 1);
    // Crosses (two lines each): five opponents that finished alone, and the legend's.
    EXPECT_EQ(Count(svg, "stroke=\"#c0392b\""), 2 * (5 + 1));
}

TEST(BalancePlot, NoLevelsStillMakesAWholePicture) {
    const std::string svg = PlotSvg({}, 20, 180.0);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(Count(svg, "<circle"), 2);
}

}  // namespace
}  // namespace tt
