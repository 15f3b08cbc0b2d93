/*
 * Plays many simulated races per level and prints how often and how fast each side wins.
 * RunBalance checks the options, then lays the runs of all chosen levels end to end in one list
 * and gives it to RunAll. Results come back by index, are sorted into one LevelReport per level
 * and are printed level by level, followed by a summary table and, on request, a plot. LevelRuns
 * and Collect share no labels, only the order of the runs, so a change to one needs the same
 * change in the other.
 */
#include "app/balance/BalanceMode.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/balance/BalancePlot.h"
#include "app/balance/BalanceReport.h"
#include "app/balance/BalanceRuns.h"
#include "app/Options.h"
#include "app/session/GameSession.h"
#include "game/levels/GameManager.h"
#include "game/levels/LevelCreator.h"

namespace tt {

namespace {

// Plays a session with a frame count of 1 just to learn the level's template name, type and number
// of opponents. These are copied into the report, because the session and its scene are gone on
// return. Config is taken by value, so the caller's settings stay as they were.
LevelReport ReadLevel(SessionConfig config, int level) {
    config.level = level;
    config.frames = 1;
    GameSession session(config);
    session.Run();
    LevelReport report;
    report.level = level;
    const Scene& scene = *session.GetEngine().ActiveScene();
    if (const LevelCreator* creator = scene.FindObjectOfType<LevelCreator>()) {
        const auto& levels = creator->levels;
        // Levels count from 1 and the list from 0: level 3 reads levels[2].
        if (level >= 1 && static_cast<std::size_t>(level) <= levels.size()) {
            report.templateName = levels[static_cast<std::size_t>(level - 1)].name;
        }
    }
    if (const GameManager* manager = scene.FindObjectOfType<GameManager>(); manager && manager->levelController) {
        // Makes one empty list per opponent. Collect walks these lists, so their number must match
        // the opponent runs that LevelRuns creates.
        report.alone.resize(manager->levelController->opponents.size());
        report.levelType = static_cast<int>(manager->levelController->levelType);
    }
    return report;
}

// Steps a session once and counts the levels of the creator found in the active scene. Without a
// creator the count is 0: ParseLevels then refuses every number, and a run without "--levels" has
// no levels to play.
int CountLevels(SessionConfig config) {
    config.frames = 0;
    GameSession session(config);
    session.Step();
    const LevelCreator* creator = session.GetEngine().ActiveScene()->FindObjectOfType<LevelCreator>();
    return creator != nullptr ? static_cast<int>(creator->levels.size()) : 0;
}

// Keeps the order and any repeats as typed, so "3,1,3" plays and prints level 3 twice. A single
// trailing comma adds no part, and an empty text gives an empty list.
std::vector<int> ParseLevels(const std::string& text, int levelCount) {
    std::vector<int> levels;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const auto number = ParseInteger(part);
        // The range check also makes the narrowing to int below lossless, and keeps ReadLevel
        // within the level list.
        if (!number || *number < 1 || *number > levelCount) {
            throw OptionError("option '--levels' needs level numbers from 1 to " + std::to_string(levelCount) +
                              " separated by commas, not '" + text + "'");
        }
        levels.push_back(static_cast<int>(*number));
    }
    return levels;
}

/// Every run of one level: per seed, each opponent alone, the idle race, the race against the
/// bot, the bot alone and the race against the person model. `Collect` reads the results back in the same order.
std::vector<SessionConfig> LevelRuns(const SessionConfig& base, const LevelReport& report, int seeds) {
    // Each seed takes one run per opponent plus four more. With 3 opponents that is 7: indices 0
    // to 2 are the opponents alone, 3 the idle race, 4 the race against the bot, 5 the bot alone
    // and 6 the person model. Seed 2 starts at 7, and 10 seeds give 70 runs.
    std::vector<SessionConfig> configs;
    for (int seed = 1; seed <= seeds; ++seed) {
        SessionConfig config = base;
        config.level = report.level;
        config.seed = static_cast<unsigned long long>(seed);
        for (int k = 0; k < report.OpponentCount(); ++k) {
            SessionConfig only = config;
            only.onlyOpponent = k;
            configs.push_back(only);
        }
        configs.push_back(config);
        SessionConfig played = config;
        played.isAutoplay = true;
        configs.push_back(played);
        // The race against the bot was already stored as a copy, so this changes only the next
        // run, which keeps autoplay on.
        played.isSolo = true;
        configs.push_back(played);
        // Starts again from config rather than from played, so the autoplay and solo settings do
        // not carry over.
        SessionConfig person = config;
        person.isPersonPlay = true;
        configs.push_back(person);
    }
    return configs;
}

// Reads the results strictly in sequence, so it needs one result for each run of LevelRuns; the
// index is not checked. Every list grows by one per seed, which puts seed s at position s - 1 in
// all of them.
void Collect(const std::vector<SimResult>& results, int seeds, LevelReport& report) {
    std::size_t next = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        for (auto& runs : report.alone) {
            runs.push_back(results[next++]);
        }
        report.race.push_back(results[next++]);
        report.versusBot.push_back(results[next++]);
        report.botAlone.push_back(results[next++]);
        report.versusPerson.push_back(results[next++]);
    }
}

// Wins out of runs, such as "7/10".
std::string Share(int count, std::size_t runs) { return std::to_string(count) + "/" + std::to_string(runs); }

std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

/// "median (min-max)" of the times, or "-" for none.
std::string Spread(const std::vector<double>& times) {
    const auto median = Median(times);
    if (!median) {
        return "-";
    }
    // Reached only with at least one time, as an empty list has no median and returned above. The
    // iterators can therefore be dereferenced, giving text like "12.4 (10.1-15.0)".
    const auto [low, high] = std::minmax_element(times.begin(), times.end());
    return Seconds(*median) + " (" + Seconds(*low) + "-" + Seconds(*high) + ")";
}

// Takes the cells as text so that a side can leave a column blank. The widths match the heading in
// RunBalance and are minimums: a longer cell pushes the rest of its row to the right.
void PrintRow(const LevelReport& report, const std::string& side, const std::string& aloneShare,
              const std::string& aloneTime, const std::string& raceShare, const std::string& raceTime,
              const std::string& botShare, const std::string& botTime) {
    std::printf("%-5d %-10s %-12s %-8s %-22s %-8s %-22s %-8s %-22s\n", report.level, report.templateName.c_str(),
                side.c_str(), aloneShare.c_str(), aloneTime.c_str(), raceShare.c_str(), raceTime.c_str(), botShare.c_str(),
                botTime.c_str());
}

// Winners are numbered with the player as 0 and opponent k as k + 1, hence the k + 1 throughout.
// The seed count is read from versusBot, which is as long as the other lists once Collect has run.
void PrintLevel(const LevelReport& report) {
    const std::size_t seeds = report.versusBot.size();
    for (int k = 0; k < report.OpponentCount(); ++k) {
        const auto& alone = report.alone[static_cast<std::size_t>(k)];
        PrintRow(report, "opponent " + std::to_string(k), Share(WinCount(alone, k + 1), seeds),
                 Spread(WinningTimes(alone, k + 1)), Share(WinCount(report.race, k + 1), seeds),
                 Spread(WinningTimes(report.race, k + 1)), Share(WinCount(report.versusBot, k + 1), seeds),
                 Spread(WinningTimes(report.versusBot, k + 1)));
    }
    // The race columns stay blank because those runs have an idle player, not the bot.
    PrintRow(report, "bot player", Share(WinCount(report.botAlone, 0), seeds), Spread(WinningTimes(report.botAlone, 0)), "",
             "", Share(WinCount(report.versusBot, 0), seeds), Spread(WinningTimes(report.versusBot, 0)));
    PrintRow(report, "person", "", "", "", "", Share(WinCount(report.versusPerson, 0), seeds),
             Spread(WinningTimes(report.versusPerson, 0)));
}

/// The difficulty curve as a Markdown table: one row per level.
void PrintCurve(const std::vector<LevelReport>& reports) {
    std::printf(
        "\n| level | template | kind | person wins | bot wins | race length, s: median (min-max) | bot alone | "
        "each opponent alone, s: median (finished) |\n|---|---|---|---|---|---|---|---|\n");
    for (const LevelReport& report : reports) {
        std::string opponents;
        for (int k = 0; k < report.OpponentCount(); ++k) {
            const auto& alone = report.alone[static_cast<std::size_t>(k)];
            const auto median = Median(WinningTimes(alone, k + 1));
            // Gives entries like "21.5 (9/10), - (0/10)": the median covers winning runs only, so
            // an opponent that never won shows a dash beside its share.
            opponents += (k > 0 ? ", " : "") + (median ? Seconds(*median) : std::string("-")) + " (" +
                         Share(WinCount(alone, k + 1), alone.size()) + ")";
        }
        std::printf("| %d | %s | %s | %.0f %% | %.0f %% | %s | %s | %s |\n", report.level, report.templateName.c_str(),
                    LevelKindName(report.levelType), 100.0 * report.PersonWinRate(), 100.0 * report.BotWinRate(),
                    Spread(report.RaceLengths()).c_str(),
                    Share(WinCount(report.botAlone, 0), report.botAlone.size()).c_str(),
                    opponents.empty() ? "-" : opponents.c_str());
    }
}

// Prints the message and the usage to stderr and returns 2, the exit code for bad options; other
// failures return 1.
int Refuse(const std::string& message, const Options& options) {
    std::fprintf(stderr, "tosstide balance: %s\n%s", message.c_str(), options.Usage().c_str());
    return 2;
}

}  // namespace

int RunBalance(int argc, char** argv) {
    Options options("balance");
    options.Add("levels", "LIST", "levels to play, like 1,3,4 (default: every level)");
    options.Add("seeds", "N", "runs per level and case, seeds 1..N (default 10)");
    options.Add("max-seconds", "T", "game-time limit of one run (default 180)");
    options.Add("jobs", "N", "runs played at once, each in its own process (default: the cores, at most 8)");
    options.Add("plot", "FILE", "also draw the run as an SVG picture");
    options.Add("content", "DIR", "content folder (default: the one built in)");
    options.Add("help", "", "show this help");
    SessionConfig base;
    std::vector<int> levels;
    int seeds = 10;
    int jobs = DefaultJobCount();
    std::string plotFile;
    try {
        options.Parse(argc, argv, 2);
        // Answered before the values are read, so the help still appears beside an out-of-range
        // "--seeds".
        if (options.Has("help")) {
            std::fputs(options.Usage().c_str(), stdout);
            std::fputs(
                "For each level: each opponent alone with an idle player (how often and when it finishes),\n"
                "the whole race with an idle player (who wins), the race against the autoplay bot (who\n"
                "wins: each opponent, and the bot), the bot alone and the race against the person model\n"
                "(sim --person). Then the difficulty curve, one row per level, as a Markdown table.\n",
                stdout);
            return 0;
        }
        seeds = options.Int("seeds", 10);
        if (seeds < 1 || seeds > 10000) {
            throw OptionError("option '--seeds' needs a count from 1 to 10000");
        }
        jobs = options.Int("jobs", jobs);
        if (jobs < 1 || jobs > 256) {
            throw OptionError("option '--jobs' needs a count from 1 to 256");
        }
        base.maxSeconds = options.Number("max-seconds", 180.0);
        // The negated comparison refuses a NaN as well as zero and negative times.
        if (!(base.maxSeconds > 0.0)) {
            throw OptionError("option '--max-seconds' needs a time above 0");
        }
        plotFile = options.String("plot", "");
        // Tells an option given with an empty name from one not given, which simply means no plot.
        if (options.Has("plot") && plotFile.empty()) {
            throw OptionError("option '--plot' needs a file name");
        }
        // Runs go on until the race is finished, with maxSeconds as the limit. Every run copies
        // base, so this holds for all cases.
        base.isUntilFinished = true;
        base.contentDir = options.String("content", TT_CONTENT_DIR);
    } catch (const OptionError& error) {
        return Refuse(error.what(), options);
    }
    try {
        // The level list can only be checked once the content has been loaded and counted, so this
        // is separate from the option parsing above. A bad list still ends in Refuse, while a
        // failure to load returns 1 without the usage.
        const int levelCount = CountLevels(base);
        if (options.Has("levels")) {
            levels = ParseLevels(options.String("levels", ""), levelCount);
        } else {
            for (int level = 1; level <= levelCount; ++level) {
                levels.push_back(level);
            }
        }
    } catch (const OptionError& error) {
        return Refuse(error.what(), options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tosstide balance: %s\n", error.what());
        return 1;
    }

    std::printf("%d seeds per case, runs end at %.0f s of game time; times are seconds: median (min-max)\n", seeds,
                base.maxSeconds);
    std::printf("%-5s %-10s %-12s %-8s %-22s %-8s %-22s %-8s %-22s\n", "level", "template", "side", "alone", "alone: time",
                "race", "race: time", "vs bot", "vs bot: time");
    std::vector<LevelReport> reports;
    try {
        // All levels' runs go at once; each level is printed, in order, once its runs are in.
        std::vector<SessionConfig> configs;
        std::vector<std::size_t> ends;  // one past each level's last run
        for (int level : levels) {
            // Must come before LevelRuns, which takes the level number and the number of opponents
            // from this report.
            reports.push_back(ReadLevel(base, level));
            const auto runs = LevelRuns(base, reports.back(), seeds);
            configs.insert(configs.end(), runs.begin(), runs.end());
            ends.push_back(configs.size());
        }
        // Turns the running ends into a count per level. With 10 seeds, levels of 3 and 2
        // opponents end at 70 and 130, so 70 and 60 results are outstanding.
        std::vector<std::size_t> missing(levels.size());
        for (std::size_t i = 0; i < ends.size(); ++i) {
            missing[i] = ends[i] - (i == 0 ? 0 : ends[i - 1]);
        }
        std::size_t printed = 0;
        // Sized in full beforehand so that results can be stored by index in whatever order the
        // runs finish.
        std::vector<SimResult> results(configs.size());
        // Changes results, missing and printed without a lock, so the calls must come one at a
        // time. Each index must arrive just once, or its level's count would reach zero too early
        // or wrap around.
        RunAll(configs, jobs, [&](std::size_t index, const SimResult& result) {
            results[index] = result;
            // Finds the level that owns the run: the first end greater than index. With ends 70
            // and 130, index 69 belongs to the first level and index 70 to the second.
            --missing[static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), index) - ends.begin())];
            // Prints every level that is now complete, stopping at the first that is not. If the
            // second level finishes first it waits, and the last result of the first level then
            // prints both.
            for (; printed < reports.size() && missing[printed] == 0; ++printed) {
                const std::size_t first = printed == 0 ? 0 : ends[printed - 1];
                Collect({results.begin() + static_cast<std::ptrdiff_t>(first),
                         results.begin() + static_cast<std::ptrdiff_t>(ends[printed])},
                        seeds, reports[printed]);
                PrintLevel(reports[printed]);
                // Shows a finished level at once even when stdout is a pipe or a file, where
                // output would otherwise wait in the buffer.
                std::fflush(stdout);
            }
        });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tosstide balance: %s\n", error.what());
        return 1;
    }
    PrintCurve(reports);
    if (!plotFile.empty()) {
        // Written after the tables, so they are already printed if the plot fails. Binary mode
        // keeps line ends unchanged.
        std::ofstream out(plotFile, std::ios::binary | std::ios::trunc);
        out << PlotSvg(reports, seeds, base.maxSeconds);
        // One test covers opening, writing and flushing, since a stream that failed earlier stays
        // failed.
        if (!out.flush()) {
            std::fprintf(stderr, "tosstide balance: %s: cannot write the plot\n", plotFile.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace tt
