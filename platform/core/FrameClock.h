// Frame time from the real clock, clamped so that a long stall does not become one huge step.
#pragma once

#include <algorithm>
#include <chrono>

namespace tt {

class FrameClock {
public:
    static constexpr float maxFrameTime = 0.1f;

    FrameClock() : last(std::chrono::steady_clock::now()) {}

    /// Seconds since the previous call (or construction), at most maxFrameTime.
    float Tick() {
        const auto now = std::chrono::steady_clock::now();
        const float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        return std::clamp(seconds, 0.0f, maxFrameTime);
    }
    /// Forgets the time spent paused.
    void Reset() { last = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point last;
};

}  // namespace tt
