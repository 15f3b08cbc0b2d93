/*
 * Finds the two keys around a time and blends their values and slopes, holding the end values
 * outside the keys.
 */
#include "platform/core/EasingCurve.h"

namespace tt {

float EasingCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (time <= keys.front().x) {
        return keys.front().y;
    }
    if (time >= keys.back().x) {
        return keys.back().y;
    }
    std::size_t next = 1;
    // Stops at the last key at the latest, since `time` is below its x here.
    while (keys[next].x <= time) {
        ++next;
    }
    const Vec3& a = keys[next - 1];
    const Vec3& b = keys[next];
    const float span = b.x - a.x;
    const float t = (time - a.x) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Slopes are per unit of time, hence the factor `span`. CubicEaseOut at 0.5 gives 0.375 + 0.5
    // = 0.875.
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * a.y + (t3 - 2.0f * t2 + t) * span * a.z + (-2.0f * t3 + 3.0f * t2) * b.y +
           (t3 - t2) * span * b.z;
}

bool EasingCurve::IsOrdered() const {
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (!(keys[i].x > keys[i - 1].x)) {
            return false;
        }
    }
    return true;
}

}  // namespace tt
