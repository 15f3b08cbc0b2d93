// Three-float vector for positions, directions and forces, with the game's equality and
// arrival rules.
#pragma once

#include <cmath>
#include <ostream>

namespace tt {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    /// Equal when the squared distance is below 1e-10; every arrival test relies on this.
    bool operator==(Vec3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    bool operator!=(Vec3 o) const { return !(*this == o); }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }

    /// Unit vector in the same direction; a vector of length 1e-5 or less gives zero.
    Vec3 Normalized() const {
        const float length = Magnitude();
        if (length <= 1e-5f) {
            return Zero();
        }
        return *this / length;
    }

    /// Component-wise product.
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }

    /// Bitwise-exact comparison, for tests of exact arithmetic.
    constexpr bool IsIdentical(Vec3 o) const { return x == o.x && y == o.y && z == o.z; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

inline constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

/// Moves from `current` towards `target` by at most `maxDistance`; lands exactly on the target
/// when it is within reach, so a step of speed x frame time never overshoots.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) {
        return target;
    }
    const float distance = std::sqrt(sqrDistance);
    return current + delta / distance * maxDistance;
}

inline std::ostream& operator<<(std::ostream& out, Vec3 v) { return out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

}  // namespace tt
