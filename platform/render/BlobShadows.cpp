/*
 * Computes the bounding box of every mesh once, then searches all of them for each caster, so the
 * cost grows with casters times meshes. The highest top under the caster's centre becomes the
 * ground, with the frame's own ground as fallback. The height above it then sets the blob's radius
 * and opacity.
 */
#include "platform/render/BlobShadows.h"

#include <algorithm>
#include <cmath>

namespace tt {

namespace {

// Half sizes before scaling: a capsule or cylinder is 1 wide and 2 high, a plane 10 by 10 with no
// thickness.
Vec3 HalfExtent(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
        case MeshKind::Sphere:
            return {0.5f, 0.5f, 0.5f};
        case MeshKind::Capsule:
        case MeshKind::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case MeshKind::Plane:
            return {5.0f, 0.0f, 5.0f};
    }
    return {0.5f, 0.5f, 0.5f};
}

constexpr float lift = 0.02f;
constexpr float maxHeight = 30.0f;  // beyond this the blob is too faint to matter

}  // namespace

Bounds MeshBounds(const RenderMesh& mesh) {
    const Vec3 half = HalfExtent(mesh.kind).Scaled(mesh.scale);
    // Extent of a rotated box along each world axis: sum of |axis components| x half sizes.
    const Vec3 right = mesh.rotation.Right();
    const Vec3 up = mesh.rotation.Up();
    const Vec3 forward = mesh.rotation.Forward();
    // The absolute values also absorb negative scales. A unit box turned 45 degrees about y
    // reaches 0.707 x 0.5 + 0.707 x 0.5 = 0.707 along x.
    const Vec3 extent{
        std::abs(right.x * half.x) + std::abs(up.x * half.y) + std::abs(forward.x * half.z),
        std::abs(right.y * half.x) + std::abs(up.y * half.y) + std::abs(forward.y * half.z),
        std::abs(right.z * half.x) + std::abs(up.z * half.y) + std::abs(forward.z * half.z),
    };
    return {mesh.position - extent, mesh.position + extent};
}

void PlaceBlobShadows(const RenderFrame& frame, std::vector<BlobShadow>& out) {
    std::vector<Bounds> bounds;
    bounds.reserve(frame.meshes.size());
    for (const RenderMesh& mesh : frame.meshes) {
        bounds.push_back(MeshBounds(mesh));
    }
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        if (!frame.meshes[i].castsShadow) {
            continue;
        }
        const Bounds& caster = bounds[i];
        const Vec3 centre = (caster.min + caster.max) * 0.5f;
        const float bottom = caster.min.y;
        // A caster resting on (or sunk a little into) a surface still shadows it.
        const float tolerance = std::min(0.5f * (caster.max.y - caster.min.y), 0.25f);
        bool isFound = false;
        float groundY = 0.0f;
        for (std::size_t j = 0; j < frame.meshes.size(); ++j) {
            const Bounds& b = bounds[j];
            // Only the centre is tested, not the whole footprint. A top may lie above the caster's
            // bottom by the tolerance: 0.1 for a caster 0.2 high, but no more than 0.25 for one 2
            // high.
            if (j == i || centre.x < b.min.x || centre.x > b.max.x || centre.z < b.min.z || centre.z > b.max.z ||
                b.max.y > bottom + tolerance) {
                continue;
            }
            if (!isFound || b.max.y > groundY) {
                groundY = b.max.y;
                isFound = true;
            }
        }
        if (!isFound) {
            if (frame.shadowGroundY > bottom + tolerance) {
                continue;  // fallen below the ground
            }
            groundY = frame.shadowGroundY;
        }
        // A surface accepted within the tolerance can lie above the bottom; without the clamp the
        // blob would grow and darken past its values at contact.
        const float height = std::max(0.0f, bottom - groundY);
        if (height > maxHeight) {
            continue;
        }
        const float footprint = std::max(caster.max.x - caster.min.x, caster.max.z - caster.min.z) * 0.5f;
        BlobShadow shadow;
        shadow.centre = {centre.x, groundY + lift, centre.z};
        // For a unit box the footprint is 0.5: at contact the radius is 0.575 and the opacity 0.5,
        // at height 10 they are about 0.383 and 0.133. At maxHeight the opacity reaches 0.
        shadow.radius = footprint * 1.15f / (1.0f + 0.05f * height);
        shadow.opacity = 0.5f * (1.0f - height / maxHeight) / (1.0f + 0.15f * height);
        out.push_back(shadow);
    }
}

}  // namespace tt
