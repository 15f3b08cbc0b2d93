/*
 * Plays the chosen levels many times without a window and prints a table of how often and how fast
 * each side wins. RunBalance reads the options into a base config, uses short probe sessions to
 * learn the level count and each level's facts, then plays every case once per seed. Each run is a
 * new session made from its own copy of the config, so a setting for one case can't leak into the
 * next. The results collect in tallies, one per opponent and case and one for the bot, and are
 * printed when a level is done.
 */
#include "app/BalanceMode.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/SimSession.h"
#include "game/levels/GameManager.h"
#include "game/levels/LevelCreator.h"

namespace tt {

namespace {

/// Times of the runs that ended with the wanted winner, out of all runs.
struct Tally {
    // Counts every run, while `times` holds the wanted wins only, so `times.size()` is the win
    // count.
    int runs = 0;
    std::vector<double> times;

    void Add(bool isWanted, double seconds) {
        ++runs;
        if (isWanted) {
            times.push_back(seconds);
        }
    }
    // Three wanted wins in ten runs give "3/10".
    std::string Share() const { return std::to_string(times.size()) + "/" + std::to_string(runs); }
    // Mean and range over the won runs alone; lost or unfinished runs show only in Share(). Wins
    // at 10, 12 and 17 s give "13.0 (10.0-17.0)".
    std::string Times() const {
        // Without a win there is nothing to divide by, and min_element and max_element would
        // return an end iterator that must not be dereferenced.
        if (times.empty()) {
            return "-";
        }
        double sum = 0.0;
        for (double t : times) {
            sum += t;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", sum / static_cast<double>(times.size()),
                      *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
        return text;
    }
};

struct LevelFacts {
    std::string templateName;
    int opponentCount = 0;
};

// Starts a one-frame session on the level and reads the facts from its live scene. The config
// comes by value, so the caller's stays as it was.
LevelFacts ReadLevel(SimConfig config, int level) {
    config.level = level;
    config.frames = 1;
    SimSession session(config);
    session.Run();
    LevelFacts facts;
    const Scene& scene = *session.GetEngine().ActiveScene();
    if (const LevelCreator* creator = scene.FindObjectOfType<LevelCreator>()) {
        const auto& levels = creator->levels;
        // Levels count from 1 and the list from 0: level 3 reads `levels[2]`. A level outside the
        // list leaves the name empty.
        if (level >= 1 && static_cast<std::size_t>(level) <= levels.size()) {
            facts.templateName = levels[static_cast<std::size_t>(level - 1)].name;
        }
    }
    // Without a manager or level controller the count stays 0, and RunBalance then prints just the
    // bot's row for the level.
    if (const GameManager* manager = scene.FindObjectOfType<GameManager>(); manager && manager->levelController) {
        facts.opponentCount = static_cast<int>(manager->levelController->opponents.size());
    }
    return facts;
}

// Steps a session once so that the scene's LevelCreator can be asked for its list. Without a
// creator the result is 0, which makes ParseLevels refuse every number.
int CountLevels(SimConfig config) {
    config.frames = 0;
    SimSession session(config);
    session.Step();
    const LevelCreator* creator = session.GetEngine().ActiveScene()->FindObjectOfType<LevelCreator>();
    return creator != nullptr ? static_cast<int>(creator->levels.size()) : 0;
}

// Keeps the order and repeats of the text: "3,1,3" plays level 3 twice. One bad piece, such as the
// empty one in "1,,3", rejects the whole list.
std::vector<int> ParseLevels(const std::string& text, int levelCount) {
    std::vector<int> levels;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const auto number = ParseInteger(part);
        // The upper bound also guarantees that the long long fits the int it is cast to below.
        if (!number || *number < 1 || *number > levelCount) {
            throw OptionError("option '--levels' needs level numbers from 1 to " + std::to_string(levelCount) +
                              " separated by commas, not '" + text + "'");
        }
        levels.push_back(static_cast<int>(*number));
    }
    return levels;
}

}  // namespace

int RunBalance(int argc, char** argv) {
    Options options("balance");
    options.Add("levels", "LIST", "levels to play, like 1,3,4 (default: every level)");
    options.Add("seeds", "N", "runs per level and case, seeds 1..N (default 10)");
    options.Add("max-seconds", "T", "game-time limit of one run (default 180)");
    options.Add("content", "DIR", "content folder (default: the one built in)");
    options.Add("help", "", "show this help");
    SimConfig base;
    std::vector<int> levels;
    int seeds = 10;
    try {
        options.Parse(argc, argv, 2);
        // Help is answered before the values are checked, so it works beside a bad seed count.
        if (options.Has("help")) {
            std::fputs(options.Usage().c_str(), stdout);
            std::fputs("For each level: each opponent alone with an idle player (how often and when it finishes),\n"
                       "the whole race with an idle player (who wins), and the race against the autoplay bot\n"
                       "(who wins: each opponent, and the bot).\n",
                       stdout);
            return 0;
        }
        seeds = options.Int("seeds", 10);
        if (seeds < 1 || seeds > 10000) {
            throw OptionError("option '--seeds' needs a count from 1 to 10000");
        }
        base.maxSeconds = options.Number("max-seconds", 180.0);
        // The negated test also turns down a NaN, which `<= 0.0` would let through.
        if (!(base.maxSeconds > 0.0)) {
            throw OptionError("option '--max-seconds' needs a time above 0");
        }
        base.isUntilFinished = true;
        base.contentDir = options.String("content", TT_CONTENT_DIR);
    } catch (const OptionError& error) {
        std::fprintf(stderr, "tosstide balance: %s\n%s", error.what(), options.Usage().c_str());
        return 2;
    }
    // Counting levels starts a session, which can fail for reasons other than options. OptionError
    // derives from std::exception, so its handler has to come first to give status 2 and the usage
    // text.
    try {
        const int levelCount = CountLevels(base);
        if (options.Has("levels")) {
            levels = ParseLevels(options.String("levels", ""), levelCount);
        } else {
            for (int level = 1; level <= levelCount; ++level) {
                levels.push_back(level);
            }
        }
    } catch (const OptionError& error) {
        std::fprintf(stderr, "tosstide balance: %s\n%s", error.what(), options.Usage().c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tosstide balance: %s\n", error.what());
        return 1;
    }

    std::printf("%d seeds per case, runs end at %.0f s of game time; times are seconds: mean (min-max)\n", seeds,
                base.maxSeconds);
    // The column widths match those of the two row formats below; change all three together.
    std::printf("%-5s %-10s %-12s %-8s %-22s %-8s %-22s %-8s %-22s\n", "level", "template", "side", "alone",
                "alone: time", "race", "race: time", "vs bot", "vs bot: time");
    try {
        for (int level : levels) {
            SimConfig config = base;
            config.level = level;
            const LevelFacts facts = ReadLevel(base, level);
            std::vector<Tally> alone(static_cast<std::size_t>(facts.opponentCount));
            std::vector<Tally> race(static_cast<std::size_t>(facts.opponentCount));
            std::vector<Tally> versusBot(static_cast<std::size_t>(facts.opponentCount));
            Tally player;
            // Each seed costs one run per opponent plus two races: with 3 opponents and 10 seeds,
            // 50 sessions per level.
            for (int seed = 1; seed <= seeds; ++seed) {
                config.seed = static_cast<unsigned long long>(seed);
                for (int k = 0; k < facts.opponentCount; ++k) {
                    SimConfig only = config;
                    only.onlyOpponent = k;
                    const SimResult result = SimSession(only).Run();
                    // Winner 0 is the player and k + 1 is opponent k, while `onlyOpponent` counts
                    // from 0.
                    alone[static_cast<std::size_t>(k)].Add(result.winner == k + 1, result.seconds);
                }
                const SimResult idle = SimSession(config).Run();
                // One race feeds every opponent's tally: all gain a run, but at most one gains a
                // time.
                for (int k = 0; k < facts.opponentCount; ++k) {
                    race[static_cast<std::size_t>(k)].Add(idle.winner == k + 1, idle.seconds);
                }
                SimConfig played = config;
                played.isAutoplay = true;
                const SimResult result = SimSession(played).Run();
                player.Add(result.winner == 0, result.seconds);
                for (int k = 0; k < facts.opponentCount; ++k) {
                    versusBot[static_cast<std::size_t>(k)].Add(result.winner == k + 1, result.seconds);
                }
            }
            for (int k = 0; k < facts.opponentCount; ++k) {
                const std::size_t i = static_cast<std::size_t>(k);
                std::printf("%-5d %-10s %-12s %-8s %-22s %-8s %-22s %-8s %-22s\n", level, facts.templateName.c_str(),
                            ("opponent " + std::to_string(k)).c_str(), alone[i].Share().c_str(),
                            alone[i].Times().c_str(), race[i].Share().c_str(), race[i].Times().c_str(),
                            versusBot[i].Share().c_str(), versusBot[i].Times().c_str());
            }
            // The bot plays only in the last case, so its "alone" and "race" columns stay blank.
            std::printf("%-5d %-10s %-12s %-8s %-22s %-8s %-22s %-8s %-22s\n", level, facts.templateName.c_str(),
                        "bot player", "", "", "", "", player.Share().c_str(), player.Times().c_str());
            // Shows each finished level at once, even when the output goes to a pipe or file and
            // is buffered.
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tosstide balance: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace tt
