// Unit quaternion rotations: Euler angles in degrees (applied z, then x, then y, about the
// fixed axes), look-rotation and rotating vectors.
#pragma once

#include <ostream>

#include "platform/core/Vec3.h"

namespace tt {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Rotation of `degrees` about `axis` (any length above zero).
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// Rotation by Euler angles in degrees: z first, then x, then y.
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    /// Rotation whose forward (+z) looks along `forward` with `up` as near as possible to up;
    /// identity for a zero direction.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    Vec3 EulerAngles() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    Vec3 Rotate(Vec3 v) const;
    Vec3 Forward() const { return Rotate(Vec3::Forward()); }
    Vec3 Up() const { return Rotate(Vec3::Up()); }
    Vec3 Right() const { return Rotate(Vec3::Right()); }

    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const { return Rotate(v); }

    /// Same rotation (q and -q are one rotation), within a small angle.
    bool IsSameRotation(const Quat& o, float tolerance = 1e-5f) const;
};

/// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

inline std::ostream& operator<<(std::ostream& out, const Quat& q) {
    return out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace tt
