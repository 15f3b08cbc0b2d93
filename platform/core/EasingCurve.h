// A curve authored as keys (time, value, slope), eased between them by cubic Hermite pieces:
// the shape of a spin or a tween over its normalised time. Before the first key and after the
// last the curve holds their values.
#pragma once

#include <vector>

#include "platform/core/Vec3.h"

namespace tt {

struct EasingCurve {
    /// x: time, y: value, z: slope at the key; in increasing time.
    std::vector<Vec3> keys;

    /// The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;
    /// Keys that are not in strictly increasing time.
    bool IsOrdered() const;

    /// 1 - (1 - t)^3: fast at first, slowing to a stop.
    static EasingCurve CubicEaseOut() { return {{{0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 0.0f}}}; }
};

}  // namespace tt
