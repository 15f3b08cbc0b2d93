// Keeps a weak device's frames coming at the display's rate: while the frames presented come
// slower than about 50 a second for two seconds, the look steps down one level (the edges'
// smoothing first, then the sun's shadow map, then the scene's pixels); it steps back up only
// after a long run at the display's rate, and waits twice as long after each try that failed,
// so that it settles rather than flickers between two levels. Frames after a pause, a hidden
// page, a resize or a scene load tell nothing of the look and are left out.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/render/GlRenderer.h"

namespace tt {

/// From the full look down; each level keeps the savings of those above it.
enum class LookLevel { Full, NoSmoothing, BlobShadows, FewerPixels };

/// What a run asks of the look: fixed at the full or the lowest level, or following the frame rate.
enum class LookChoice { Full, Fast, Auto };

/// "full", "fast" or "auto"; nothing for any other word.
std::optional<LookChoice> ParseLookChoice(const std::string& word);

/// The renderer's look options at `level` for a window of `width` x `height` pixels (the other
/// fields stay at their defaults).
GlRendererOptions LookOptions(LookLevel level, int width, int height);
/// "full", "no smoothing", "blob shadows", "fewer pixels": for the log.
const char* LookLevelName(LookLevel level);

class LookGovernor {
public:
    explicit LookGovernor(LookChoice choice);

    LookLevel Level() const { return level; }

    /// One more frame presented, `interval` seconds after the one before; true when the level
    /// changed (the frames after it are measured afresh).
    bool OnFrame(double interval);
    /// Forgets the frames so far: the next ones follow a pause, a resize, a load or a new look.
    void Restart();

private:
    double Median() const;
    void Step(LookLevel to);

    LookLevel level = LookLevel::Full;
    bool isAdaptive = false;
    std::deque<double> intervals;  // the last second's
    double intervalSum = 0.0;
    int framesToSkip = 0;
    double slowFor = 0.0;  // seconds the median has stayed slow
    double fastFor = 0.0;  // seconds it has stayed at the display's rate
    double upHold = 0.0;   // seconds at the display's rate before a step up
    bool wasSteppedUp = false;
    double sinceStepUp = 0.0;  // seconds of measured frames
};

}  // namespace tt
