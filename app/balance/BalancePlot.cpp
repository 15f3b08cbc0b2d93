/*
 * Turns finished level reports into one SVG string. PlotSvg first fixes the geometry and the
 * seconds scale, then appends shapes to an Svg buffer in painting order: grid and axes, the bars,
 * dots and crosses of each level, then the legend. The document header is put together last, since
 * the picture's width depends on where the legend ends.
 */
#include "app/balance/BalancePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tt {

namespace {

// Sizes in SVG units. SVG's y grows downwards, so the plot spans y 56 to 356, with the level
// numbers and the legend in the space below it.
constexpr double left = 80.0;
constexpr double right = 80.0;
constexpr double top = 56.0;
constexpr double plotHeight = 300.0;
constexpr double bottomSpace = 96.0;
constexpr double slotWidth = 52.0;

const char* KindColor(int levelType) {
    switch (levelType) {
        case 0:
            return "#4c8fd6";
        case 1:
            return "#2bb3a3";
        case 2:
            return "#e69a3a";
        default:
            return "#999999";
    }
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A single pass over the input, so the ampersand of an entity just written is not escaped again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Collects elements in call order, which is also the painting order, so later shapes cover earlier
// ones. Styles go in as raw attributes; words pass through Escape, so callers hand over plain
// text.
class Svg {
public:
    void Line(double x1, double y1, double x2, double y2, const std::string& style) {
        text += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) +
                "\" " + style + "/>\n";
    }
    void Rect(double x, double y, double w, double h, const std::string& style) {
        text += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) + "\" height=\"" + Number(h) +
                "\" " + style + "/>\n";
    }
    void Circle(double x, double y, double r, const std::string& style) {
        text += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(r) + "\" " + style + "/>\n";
    }
    // The size is half the width: 4.5 gives a cross 9 units across.
    void Cross(double x, double y, double size, const std::string& color) {
        const std::string style = "stroke=\"" + color + "\" stroke-width=\"2.2\"";
        Line(x - size, y - size, x + size, y + size, style);
        Line(x - size, y + size, x + size, y - size, style);
    }
    void Text(double x, double y, const std::string& words, const std::string& style) {
        text += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" " + style + ">" + Escape(words) + "</text>\n";
    }
    /// Text turned a quarter anticlockwise about its anchor.
    void UpText(double x, double y, const std::string& words, const std::string& style) {
        // Translating first puts the anchor at the origin, so the rotation turns about it; with x
        // and y attributes the turn would swing the text around the drawing's corner.
        text += "<text transform=\"translate(" + Number(x) + " " + Number(y) + ") rotate(-90)\" " + style + ">" +
                Escape(words) + "</text>\n";
    }

    std::string text;
};

/// The top of the seconds axis: a round figure above every time shown.
double SecondsScale(const std::vector<LevelReport>& reports) {
    // Starting from 10 gives an axis of 20 even without times, so secondsY has no zero to divide
    // by.
    double most = 10.0;
    for (const LevelReport& report : reports) {
        for (double seconds : report.RaceLengths()) {
            most = std::max(most, seconds);
        }
        for (std::size_t k = 0; k < report.alone.size(); ++k) {
            // Opponent k wins as k + 1 because 0 is the player. One that never won has no median
            // and does not stretch the axis.
            if (const auto median = Median(WinningTimes(report.alone[k], static_cast<int>(k) + 1))) {
                most = std::max(most, *median);
            }
        }
    }
    const double step = most > 120.0 ? 40.0 : 20.0;  // a quarter of the axis stays a whole number
    // A longest time of 95 gives an axis of 100 with labels 25 apart; 130 takes the step of 40 and
    // gives 160 with labels 40 apart.
    return std::ceil(most / step) * step;
}

}  // namespace

std::string PlotSvg(const std::vector<LevelReport>& reports, int seeds, double maxSeconds) {
    // An empty list counts as one level, so the slot width is not divided by zero.
    const double count = static_cast<double>(std::max<std::size_t>(reports.size(), 1));
    // Three levels need only 156, so the plot takes 320 and the slots widen to about 107; ten
    // levels take 520 at 52 each.
    const double plotWidth = std::max(slotWidth * count, 320.0);
    const double width = left + plotWidth + right;
    const double height = top + plotHeight + bottomSpace;
    const double bottom = top + plotHeight;
    const double seconds = SecondsScale(reports);
    const double slot = plotWidth / count;
    // Heights are measured up from the bottom: a rate of 0.5 lands at 356 - 150 = 206, and a rate
    // of 1 at the top, 56.
    auto rateY = [&](double rate) { return bottom - rate * plotHeight; };
    auto secondsY = [&](double s) { return bottom - std::min(s, seconds) / seconds * plotHeight; };

    Svg svg;
    const std::string face = "font-family=\"DejaVu Sans, sans-serif\" fill=\"#222\"";
    const std::string font = face + " font-size=\"12\"";
    const std::string middle = font + " text-anchor=\"middle\"";
    char title[128];
    std::snprintf(title, sizeof title, "Tosstide levels: %d seeds per level, runs end at %g s", seeds, maxSeconds);
    svg.Text(width / 2, 24, title, face + " font-size=\"15\" text-anchor=\"middle\"");

    // Grid and both axes: win rate on the left, seconds on the right.
    for (int i = 0; i <= 4; ++i) {
        const double y = rateY(i / 4.0);
        svg.Line(left, y, left + plotWidth, y, "stroke=\"#e4e4e4\"");
        svg.Text(left - 8, y + 4, std::to_string(i * 25) + " %", font + " text-anchor=\"end\"");
        char label[32];
        std::snprintf(label, sizeof label, "%g", seconds * i / 4.0);
        svg.Text(left + plotWidth + 8, y + 4, label, font + " text-anchor=\"start\"");
    }
    svg.Line(left, top, left, bottom, "stroke=\"#444\"");
    svg.Line(left + plotWidth, top, left + plotWidth, bottom, "stroke=\"#444\"");
    svg.Line(left, bottom, left + plotWidth, bottom, "stroke=\"#444\"");
    svg.UpText(24, top + plotHeight / 2, "win rate: bot (light), person (dark bars)", middle);
    svg.UpText(width - 20, top + plotHeight / 2, "seconds of game time (dots, crosses)", middle);
    svg.Text(left + plotWidth / 2, bottom + 40, "level", middle);

    for (std::size_t i = 0; i < reports.size(); ++i) {
        const LevelReport& report = reports[i];
        const double centre = left + (static_cast<double>(i) + 0.5) * slot;
        const char* color = KindColor(report.levelType);
        // The bot's bar on the left of the slot, the person's on the right.
        const struct {
            double rate;
            double x;
            const char* opacity;
        } bars[] = {{report.BotWinRate(), centre - slot * 0.32, "0.45"}, {report.PersonWinRate(), centre, "0.95"}};
        // The two bars meet at the centre, each 0.32 of a slot wide, which leaves 0.36 of the slot
        // as the gap between levels.
        for (const auto& bar : bars) {
            svg.Rect(bar.x, rateY(bar.rate), slot * 0.32, bar.rate * plotHeight,
                     std::string("fill=\"") + color + "\" fill-opacity=\"" + bar.opacity + "\"");
            svg.Text(bar.x + slot * 0.16, rateY(bar.rate) - 4,
                     std::to_string(static_cast<int>(std::lround(bar.rate * 100.0))),
                     face + " font-size=\"9\" text-anchor=\"middle\"");
        }
        svg.Text(centre, bottom + 18, std::to_string(report.level), middle);
        // Races against the bot, spread a little sideways so equal times stay apart.
        for (std::size_t s = 0; s < report.versusBot.size(); ++s) {
            const SimResult& run = report.versusBot[s];
            // The offset runs from -3 to 3 steps of 0.07 slot, so in a slot of 52 the dots reach
            // 10.92 to either side. The eighth race starts again at the left.
            const double x = centre + (static_cast<double>(s % 7) - 3.0) * slot * 0.07;
            const std::string fill = run.winner == 0 ? "#1f2a44" : "#ffffff";
            svg.Circle(x, secondsY(run.seconds), 3.0, "fill=\"" + fill + "\" stroke=\"#1f2a44\" stroke-width=\"1.2\"");
        }
        const double opponents = static_cast<double>(report.alone.size());
        for (std::size_t k = 0; k < report.alone.size(); ++k) {
            if (const auto median = Median(WinningTimes(report.alone[k], static_cast<int>(k) + 1))) {
                // Centres the row of crosses: three opponents stand at -0.3, 0 and 0.3 of a slot,
                // a single one at the centre. An opponent without a median leaves its place empty,
                // so the others do not shift.
                const double x = centre + (static_cast<double>(k) - (opponents - 1) / 2.0) * slot * 0.3;
                svg.Cross(x, secondsY(*median), 4.5, "#c0392b");
            }
        }
    }

    // Legend under the level numbers.
    double x = left;
    const double y = bottom + 66;
    for (int type : {0, 1, 2}) {
        svg.Rect(x, y - 10, 7, 12, std::string("fill=\"") + KindColor(type) + "\" fill-opacity=\"0.45\"");
        svg.Rect(x + 7, y - 10, 7, 12, std::string("fill=\"") + KindColor(type) + "\" fill-opacity=\"0.95\"");
        svg.Text(x + 20, y, LevelKindName(type), font);
        // The steps are fixed, not measured from the text, so a longer label needs a larger one.
        x += 84;
    }
    svg.Circle(x + 6, y - 4, 3.0, "fill=\"#1f2a44\" stroke=\"#1f2a44\"");
    svg.Text(x + 14, y, "race, bot won", font);
    x += 108;
    svg.Circle(x + 6, y - 4, 3.0, "fill=\"#ffffff\" stroke=\"#1f2a44\" stroke-width=\"1.2\"");
    svg.Text(x + 14, y, "race, bot lost", font);
    x += 104;
    svg.Cross(x + 6, y - 4, 4.5, "#c0392b");
    svg.Text(x + 16, y, "opponent alone (median)", font);
    const double legendEnd = x + 170;

    // The legend ends at 714, which makes the picture at least 730 wide; from eleven levels on the
    // plot is the wider one, at 732.
    const double fullWidth = std::max(width, legendEnd + 16);
    char head[256];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\">\n",
                  fullWidth, height, fullWidth, height);
    char background[128];
    std::snprintf(background, sizeof background, "<rect width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", fullWidth,
                  height);
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + head + background + svg.text + "</svg>\n";
}

}  // namespace tt
