// Two-float vector for flat layouts: positions and sizes on the screen, anchors and pivots.
#pragma once

#include <ostream>

namespace tt {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    /// Component-wise product.
    constexpr Vec2 Scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
};

inline std::ostream& operator<<(std::ostream& out, Vec2 v) { return out << "(" << v.x << ", " << v.y << ")"; }

}  // namespace tt
