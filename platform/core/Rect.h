// An axis-aligned rectangle on a flat surface (a screen, a canvas), y growing upwards.
#pragma once

#include <algorithm>
#include <ostream>

#include "platform/core/Vec2.h"

namespace tt {

struct Rect {
    Vec2 min;
    Vec2 max;

    static constexpr Rect FromSize(Vec2 origin, Vec2 size) { return {origin, origin + size}; }

    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Size() const { return max - min; }
    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    /// Inside or on the edge.
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// The part inside both; empty (zero or negative size) when they do not meet.
    constexpr Rect Intersection(const Rect& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    constexpr bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    constexpr bool operator==(const Rect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r) { return out << "[" << r.min << " - " << r.max << "]"; }

}  // namespace tt
