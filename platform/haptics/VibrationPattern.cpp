/*
 * Turns a preset's pulses into alternating on and off times in two passes. The first rounds them
 * to milliseconds and merges them into separate spans; the second writes each span's length with
 * the gap before it. Success, with spans 0-40 and 120-180, gives [40, 80, 60].
 */
#include "platform/haptics/VibrationPattern.h"

#include <algorithm>
#include <cmath>

namespace tt {

std::vector<int> VibrationPattern(HapticPreset preset) {
    struct Span {
        int start;
        int end;
    };
    std::vector<Span> spans;
    for (const HapticPulse& pulse : HapticPattern(preset)) {
        const int start = static_cast<int>(std::lround(pulse.start * 1000.0f));
        const int end = start + std::max(1, static_cast<int>(std::lround(pulse.duration * 1000.0f)));
        // Touching spans merge too, so no gap of 0 ms arises between two spans.
        if (!spans.empty() && start <= spans.back().end) {
            spans.back().end = std::max(spans.back().end, end);
        } else {
            spans.push_back({start, end});
        }
    }
    std::vector<int> pattern;
    int lastEnd = 0;
    for (const Span& span : spans) {
        if (pattern.empty() && span.start > 0) {
            pattern.push_back(0);  // the API's pattern starts with an "on": a silent one
        }
        if (!pattern.empty()) {
            pattern.push_back(span.start - lastEnd);
        }
        pattern.push_back(span.end - span.start);
        lastEnd = span.end;
    }
    return pattern;
}

}  // namespace tt
