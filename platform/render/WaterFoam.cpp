/*
 * Finds the opaque meshes that cross a water surface and appends a foam ring for each, at the
 * water's height and sized from the mesh's bounds. When there are more than `limit`, the rings
 * nearest the camera are kept. Rings already in `out` stay untouched and do not count towards the
 * limit.
 */
#include "platform/render/WaterFoam.h"

#include <algorithm>
#include <cmath>

#include "platform/render/BlobShadows.h"

namespace tt {

namespace {

constexpr float maxFootprint = 2.5f;

}  // namespace

void PlaceWaterFoam(const RenderFrame& frame, std::size_t limit, std::vector<FoamRing>& out) {
    const std::size_t first = out.size();
    for (const RenderWater& water : frame.waters) {
        const float halfX = water.size.x * 0.5f;
        const float halfZ = water.size.z * 0.5f;
        for (const RenderMesh& mesh : frame.meshes) {
            if (mesh.color.a < 1.0f) {
                continue;
            }
            const Bounds b = MeshBounds(mesh);
            if (b.min.y > water.position.y || b.max.y < water.position.y) {
                continue;
            }
            const Vec3 centre{(b.min.x + b.max.x) * 0.5f, water.position.y, (b.min.z + b.max.z) * 0.5f};
            // Only the mesh's centre has to lie over the water, so one that straddles the edge
            // counts by its middle.
            if (std::abs(centre.x - water.position.x) > halfX || std::abs(centre.z - water.position.z) > halfZ) {
                continue;
            }
            const float footprint = 0.5f * std::max(b.max.x - b.min.x, b.max.z - b.min.z);
            if (footprint > maxFootprint) {
                continue;  // a floor or a dock, not something standing in the water
            }
            out.push_back({centre, footprint / foamInnerFraction, 1.0f});
        }
    }
    if (out.size() - first > limit) {
        const Vec3 eye = frame.camera.position;
        // Squared distances give the same order without a root.
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), [&](const FoamRing& a, const FoamRing& b) {
            return (a.centre - eye).SqrMagnitude() < (b.centre - eye).SqrMagnitude();
        });
        out.resize(first + limit);
    }
}

}  // namespace tt
