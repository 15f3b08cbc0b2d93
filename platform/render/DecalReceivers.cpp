/*
 * Culls meshes for a decal on the CPU, in world space. FindDecalReceivers walks the meshes, drops
 * those with an alpha below 1 and asks IsDecalReceiver about the others. That one runs a
 * separating axis test for a box and, for the other kinds, measures how far the centre of the
 * sphere from BoundingRadius lies outside the decal's box. Scales and sizes are taken by absolute
 * value, so mirrored ones give the same answer.
 */
#include "platform/render/DecalReceivers.h"

#include <algorithm>
#include <cmath>

namespace tt {

// Half extents of the unit mesh times the scale: 0.5 each way for a box, 1 up and down for a
// capsule or cylinder, 5 along a plane. A box scaled (2, 2, 1) gives (1, 1, 0.5) and so 1.5.
float BoundingRadius(const RenderMesh& mesh) {
    const Vec3 s{std::abs(mesh.scale.x), std::abs(mesh.scale.y), std::abs(mesh.scale.z)};
    switch (mesh.kind) {
        case MeshKind::Box:
            return Vec3{0.5f * s.x, 0.5f * s.y, 0.5f * s.z}.Magnitude();
        case MeshKind::Sphere:
            return 0.5f * std::max({s.x, s.y, s.z});
        case MeshKind::Capsule:
        case MeshKind::Cylinder:
            return Vec3{0.5f * s.x, s.y, 0.5f * s.z}.Magnitude();
        case MeshKind::Plane:
            return Vec3{5.0f * s.x, 0.0f, 5.0f * s.z}.Magnitude();
    }
    return 0.0f;
}

namespace {

/// Two boxes (centre, unit axes, half extents) overlap: no separating axis among their faces'
/// normals and the cross products of their edges.
bool BoxesOverlap(Vec3 centreA, const Vec3 (&axesA)[3], const float (&halfA)[3], Vec3 centreB, const Vec3 (&axesB)[3],
                  const float (&halfB)[3]) {
    const Vec3 d = centreB - centreA;
    const auto separates = [&](Vec3 axis) {
        if (axis.SqrMagnitude() < 1e-8f) {
            return false;  // parallel edges: the face axes decide
        }
        float a = 0.0f, b = 0.0f;
        for (int i = 0; i < 3; ++i) {
            a += halfA[i] * std::abs(Dot(axesA[i], axis));
            b += halfB[i] * std::abs(Dot(axesB[i], axis));
        }
        // The axis need not be of unit length, since it scales both sides alike. Boxes that just
        // touch count as overlapping.
        return std::abs(Dot(d, axis)) > a + b;
    };
    for (int i = 0; i < 3; ++i) {
        if (separates(axesA[i]) || separates(axesB[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separates(Cross(axesA[i], axesB[j]))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool IsDecalReceiver(const RenderDecal& decal, const RenderMesh& mesh) {
    // The nearest point of the box to the sphere's centre, in the box's own axes.
    const Vec3 d = mesh.position - decal.position;
    const Vec3 axes[3] = {decal.rotation.Right(), decal.rotation.Up(), decal.rotation.Forward()};
    const float half[3] = {0.5f * std::abs(decal.size.x), 0.5f * std::abs(decal.size.y), 0.5f * std::abs(decal.size.z)};
    if (mesh.kind == MeshKind::Box) {
        // Boxes are most of a level (columns, walls, the ground): test them exactly.
        const Vec3 meshAxes[3] = {mesh.rotation.Right(), mesh.rotation.Up(), mesh.rotation.Forward()};
        const float meshHalf[3] = {0.5f * std::abs(mesh.scale.x), 0.5f * std::abs(mesh.scale.y),
                                   0.5f * std::abs(mesh.scale.z)};
        return BoxesOverlap(decal.position, axes, half, mesh.position, meshAxes, meshHalf);
    }
    float outsideSq = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float along = std::abs(Dot(d, axes[i]));
        // Zero while the centre lies within the box on this axis. With half 1 and along 3 it is 2,
        // which adds 4 to the squared distance; a radius of 2 then just reaches.
        const float beyond = std::max(0.0f, along - half[i]);
        outsideSq += beyond * beyond;
    }
    const float radius = BoundingRadius(mesh);
    return outsideSq <= radius * radius;
}

void FindDecalReceivers(const RenderDecal& decal, const std::vector<RenderMesh>& meshes, std::vector<std::size_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const RenderMesh& mesh = meshes[i];
        if (mesh.color.a >= 1.0f && IsDecalReceiver(decal, mesh)) {
            out.push_back(i);
        }
    }
}

}  // namespace tt
