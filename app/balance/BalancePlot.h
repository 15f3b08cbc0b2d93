// The picture of a balance run: per level, the bot's win rate as a bar, each race against the
// bot as a dot (filled when the bot won), each opponent's median time alone as a cross, levels of
// each kind in their own colour.
#pragma once

#include <string>
#include <vector>

#include "app/balance/BalanceReport.h"

namespace tt {

/// A whole SVG document.
std::string PlotSvg(const std::vector<LevelReport>& reports, int seeds, double maxSeconds);

}  // namespace tt
