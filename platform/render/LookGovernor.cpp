#include "platform/render/LookGovernor.h"

#include <algorithm>
#include <vector>

namespace tt {

namespace {

constexpr double medianSpan = 1.0;           // seconds of frames the median is taken over
constexpr double slowInterval = 1.0 / 50.0;  // a median above this is slow
constexpr double fastInterval = 1.0 / 57.0;  // at or below: the display's rate (60 Hz, vsync)
constexpr double slowHold = 2.0;
constexpr double firstUpHold = 10.0;
constexpr double longestUpHold = 160.0;
constexpr double failedUpWithin = 30.0;  // a step down this soon after a step up undoes a failed try
constexpr double pauseGap = 0.25;        // a longer interval is a pause or a hidden page, not a slow frame
// After a restart the first frames carry the hitch (a texture made, a scene built, a pause's end).
constexpr int settleFrames = 6;

const int fullScenePixels = GlRendererOptions{}.maxScenePixels;  // the options hold a string: not constexpr

}  // namespace

std::optional<LookChoice> ParseLookChoice(const std::string& word) {
    if (word == "full") {
        return LookChoice::Full;
    }
    if (word == "fast") {
        return LookChoice::Fast;
    }
    if (word == "auto") {
        return LookChoice::Auto;
    }
    return std::nullopt;
}

GlRendererOptions LookOptions(LookLevel level, int width, int height) {
    GlRendererOptions options;
    const long long windowPixels = static_cast<long long>(std::max(width, 1)) * std::max(height, 1);
    if (level == LookLevel::Full) {
        return options;
    }
    // Without smoothing: a window small enough for FXAA draws straight into itself; a larger one,
    // already scaled up filtered, gets fewer scene pixels instead.
    const bool isScaled = windowPixels > fullScenePixels;
    int scenePixels = isScaled ? fullScenePixels * 2 / 3 : 0;
    options.antiAliasing = isScaled ? AntiAliasing::Fxaa : AntiAliasing::None;
    if (level >= LookLevel::BlobShadows) {
        options.shadowMapSize = 0;
    }
    if (level == LookLevel::FewerPixels) {
        const long long drawn = isScaled ? scenePixels : windowPixels;
        scenePixels = static_cast<int>(std::max(1LL, drawn / 2));
        options.antiAliasing = AntiAliasing::Fxaa;  // scaled up filtered, never the FXAA pass
    }
    options.maxScenePixels = scenePixels;
    return options;
}

const char* LookLevelName(LookLevel level) {
    switch (level) {
        case LookLevel::Full:
            return "full";
        case LookLevel::NoSmoothing:
            return "no smoothing";
        case LookLevel::BlobShadows:
            return "blob shadows";
        case LookLevel::FewerPixels:
            return "fewer pixels";
    }
    return "full";
}

LookGovernor::LookGovernor(LookChoice choice)
    : level(choice == LookChoice::Fast ? LookLevel::FewerPixels : LookLevel::Full),
      isAdaptive(choice == LookChoice::Auto),
      upHold(firstUpHold) {
    Restart();
}

bool LookGovernor::OnFrame(double interval) {
    if (!isAdaptive) {
        return false;
    }
    if (interval > pauseGap || interval < 0.0) {
        Restart();
        return false;
    }
    if (framesToSkip > 0) {
        --framesToSkip;
        return false;
    }
    sinceStepUp += interval;
    intervals.push_back(interval);
    intervalSum += interval;
    while (intervalSum - intervals.front() >= medianSpan) {
        intervalSum -= intervals.front();
        intervals.pop_front();
    }
    if (intervalSum < medianSpan) {
        return false;  // not a second of frames yet
    }
    const double median = Median();
    slowFor = median > slowInterval ? slowFor + interval : 0.0;
    fastFor = median <= fastInterval ? fastFor + interval : 0.0;
    if (slowFor >= slowHold && level != LookLevel::FewerPixels) {
        // A step up that does not hold makes the next try wait twice as long.
        if (wasSteppedUp && sinceStepUp < failedUpWithin) {
            upHold = std::min(upHold * 2.0, longestUpHold);
        }
        Step(static_cast<LookLevel>(static_cast<int>(level) + 1));
        wasSteppedUp = false;
        return true;
    }
    if (fastFor >= upHold && level != LookLevel::Full) {
        Step(static_cast<LookLevel>(static_cast<int>(level) - 1));
        wasSteppedUp = true;
        sinceStepUp = 0.0;
        return true;
    }
    return false;
}

void LookGovernor::Restart() {
    intervals.clear();
    intervalSum = 0.0;
    slowFor = 0.0;
    fastFor = 0.0;
    framesToSkip = settleFrames;
}

double LookGovernor::Median() const {
    std::vector<double> sorted(intervals.begin(), intervals.end());
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    if (sorted.size() % 2 == 1) {
        return *middle;
    }
    return (*middle + *std::max_element(sorted.begin(), middle)) / 2.0;
}

void LookGovernor::Step(LookLevel to) {
    level = to;
    Restart();
}

}  // namespace tt
