// 4x4 matrices for the renderer: model placement, the camera's view and its perspective.
// Column-major like OpenGL. World space is left-handed (x right, y up, z forward), as the
// camera's rotation says: it looks along its forward, +z, with no flip into clip space.
#pragma once

#include <array>
#include <cmath>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace tt {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    sum += At(row, k) * o.At(k, column);
                }
                r.At(row, column) = sum;
            }
        }
        return r;
    }

    /// Applies the matrix to a point and divides by w (w of 0 leaves it undivided).
    Vec3 TransformPoint(Vec3 p) const {
        const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
        const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
        const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
        const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
        return w != 0.0f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
    }

    /// Position, then rotation, then scale: the placement of a unit mesh.
    static Mat4 Model(Vec3 position, const Quat& rotation, Vec3 scale) {
        const Vec3 right = rotation.Right() * scale.x;
        const Vec3 up = rotation.Up() * scale.y;
        const Vec3 forward = rotation.Forward() * scale.z;
        Mat4 r;
        r.m = {right.x,   right.y,   right.z,   0, up.x,       up.y,       up.z,       0,
               forward.x, forward.y, forward.z, 0, position.x, position.y, position.z, 1};
        return r;
    }

    /// World to camera space: x right, y up, z along the view.
    static Mat4 View(Vec3 position, const Quat& rotation) {
        const Vec3 right = rotation.Right();
        const Vec3 up = rotation.Up();
        const Vec3 forward = rotation.Forward();
        Mat4 r;
        r.m = {right.x,
               up.x,
               forward.x,
               0,
               right.y,
               up.y,
               forward.y,
               0,
               right.z,
               up.z,
               forward.z,
               0,
               -Dot(right, position),
               -Dot(up, position),
               -Dot(forward, position),
               1};
        return r;
    }

    /// Camera space (looking along +z) to clip space; depth near..far maps to -1..1.
    static Mat4 Perspective(float fieldOfViewYDegrees, float aspect, float nearPlane, float farPlane) {
        const float f = 1.0f / std::tan(fieldOfViewYDegrees * 3.14159265358979f / 360.0f);
        Mat4 r;
        r.m = {f / aspect,
               0,
               0,
               0,
               0,
               f,
               0,
               0,
               0,
               0,
               (farPlane + nearPlane) / (farPlane - nearPlane),
               1,
               0,
               0,
               -2.0f * farPlane * nearPlane / (farPlane - nearPlane),
               0};
        return r;
    }
};

/// The 3x3 that turns a unit mesh's normals into world normals: rotation times inverse scale
/// (the inverse transpose of rotation times scale). Column-major. Scale must have no zero.
inline std::array<float, 9> NormalMatrix(const Quat& rotation, Vec3 scale) {
    const Vec3 right = rotation.Right() / scale.x;
    const Vec3 up = rotation.Up() / scale.y;
    const Vec3 forward = rotation.Forward() / scale.z;
    return {right.x, right.y, right.z, up.x, up.y, up.z, forward.x, forward.y, forward.z};
}

}  // namespace tt
