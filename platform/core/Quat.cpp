/*
 * Builds rotations from an axis, Euler angles or a view direction, and turns them back into angles
 * or applies them to vectors. Euler and EulerAngles must keep the same y, x, z product order, or a
 * round trip would change the rotation. Rotate and the comparisons rely on unit length, which
 * Euler and LookRotation restore before returning.
 */
#include "platform/core/Quat.h"

#include <algorithm>
#include <cmath>

namespace tt {

namespace {

constexpr float degToRad = 3.14159265358979323846f / 180.0f;
constexpr float radToDeg = 180.0f / 3.14159265358979323846f;

// fmod keeps the sign, so -90 becomes 270. Values within 1e-4 of 360 become 0, so rounding noise
// around zero doesn't read as a full turn.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    if (wrapped >= 360.0f - 1e-4f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    const float half = degrees * degToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
    const Quat qx = AngleAxis(degrees.x, Vec3::Right());
    const Quat qy = AngleAxis(degrees.y, Vec3::Up());
    const Quat qz = AngleAxis(degrees.z, Vec3::Forward());
    return (qy * qx * qz).Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    Vec3 r = Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // Looking straight up or down: any right vector perpendicular to f will do.
        r = Cross(Vec3::Forward(), f).Normalized();
        if (r.SqrMagnitude() == 0.0f) {
            r = Vec3::Right();
        }
    }
    const Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quat q;
    const float trace = m00 + m11 + m22;
    // The branches pick a large component to divide by, keeping s away from zero. Looking along -z
    // with up +y gives a trace of -1 and m11 = 1, so s = 4 and q = (0, 1, 0, 0).
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz, so the matrix element m12 = -sin(x).
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down, y and z turn about the same line, so z is
    // set to 0 and y takes the whole turn: Euler(90, 30, 10) reads back as (90, 20, 0).
    if (std::abs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * radToDeg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * radToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * radToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * radToDeg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::Normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length <= 1e-12f) {
        return Identity();
    }
    return {x / length, y / length, z / length, w / length};
}

// Gives the same result as q * v * inverse(q) with two cross products; it holds for a unit
// quaternion only.
Vec3 Quat::Rotate(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

bool Quat::IsSameRotation(const Quat& o, float tolerance) const {
    // The dot product is the cosine of half the angle between them, so a tolerance of 1e-5 accepts
    // about 0.5 degrees.
    const float dot = std::abs(x * o.x + y * o.y + z * o.z + w * o.w);
    return dot >= 1.0f - tolerance;
}

float AngleBetween(const Quat& a, const Quat& b) {
    // The cap at 1 keeps rounding from making acos return NaN; abs gives the shorter way round, 0
    // to 180.
    const float dot = std::min(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
    return 2.0f * std::acos(dot) * radToDeg;
}

}  // namespace tt
