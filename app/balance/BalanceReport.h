// What a balance run found for each level: the runs of every case, seed by seed, and the
// figures the table and the plot read from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/session/GameSession.h"

namespace tt {

struct LevelReport {
    int level = 1;
    std::string templateName;
    int levelType = 0;  ///< 0 plain, 1 water, 2 preview
    /// Per opponent, per seed: that opponent alone with an idle player (the others held).
    std::vector<std::vector<SimResult>> alone;
    /// Per seed: the whole race with an idle player.
    std::vector<SimResult> race;
    /// Per seed: the race against the autoplay bot.
    std::vector<SimResult> versusBot;
    /// Per seed: the autoplay bot alone (the opponents removed).
    std::vector<SimResult> botAlone;
    /// Per seed: the race against the person model.
    std::vector<SimResult> versusPerson;

    int OpponentCount() const { return static_cast<int>(alone.size()); }
    /// The share of the races against the bot that the bot won, 0..1.
    double BotWinRate() const;
    /// The share of the races against the person model that it won, 0..1.
    double PersonWinRate() const;
    /// Seconds of every race against the bot, whoever won.
    std::vector<double> RaceLengths() const;
};

/// The kind of level as the table names it: "plain", "water" or "preview".
const char* LevelKindName(int levelType);

/// The seconds of the runs that `winner` won (0 the player, k + 1 opponent k).
std::vector<double> WinningTimes(const std::vector<SimResult>& runs, int winner);
/// How many of the runs `winner` won.
int WinCount(const std::vector<SimResult>& runs, int winner);

/// The middle value (the mean of the two middle ones for an even count); nullopt for none.
std::optional<double> Median(std::vector<double> values);

}  // namespace tt
