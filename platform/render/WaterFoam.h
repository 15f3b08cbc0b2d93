// Where foam rings the water: around every opaque mesh that stands through a water surface
// (a column, a character, a floating ball), as a band just outside its footprint.
#pragma once

#include <vector>

#include "platform/core/Vec3.h"
#include "platform/render/RenderFrame.h"

namespace tt {

struct FoamRing {
    Vec3 centre;           ///< on the still surface
    float radius = 0.0f;   ///< the outer edge of the band
    float opacity = 0.0f;  ///< 0..1
};

/// The band's inner edge as a fraction of its outer radius (where the mesh's footprint ends).
constexpr float foamInnerFraction = 0.6f;

/// One ring per opaque mesh (of a footprint up to 2.5 units across) whose bounds reach from
/// below a surface to above it, inside that surface; the `limit` nearest the eye. Appends to `out`.
void PlaceWaterFoam(const RenderFrame& frame, std::size_t limit, std::vector<FoamRing>& out);

}  // namespace tt
