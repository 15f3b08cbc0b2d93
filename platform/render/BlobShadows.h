// Where the soft blob shadows go: straight below each shadow-casting mesh, on the top of the
// highest other mesh whose bounding box lies under its centre, or on the frame's
// shadowGroundY when nothing is below. Higher objects cast fainter, smaller blobs.
#pragma once

#include <vector>

#include "platform/core/Vec3.h"
#include "platform/render/RenderFrame.h"

namespace tt {

struct BlobShadow {
    Vec3 centre;  ///< on the receiving surface, lifted a hair against z-fighting
    float radius = 0.0f;
    float opacity = 0.0f;  ///< 0..1, darkness at the centre
};

struct Bounds {
    Vec3 min;
    Vec3 max;
};

/// World-space bounding box of a placed unit mesh.
Bounds MeshBounds(const RenderMesh& mesh);

/// One shadow per casting mesh that has ground below it; appends to `out`.
void PlaceBlobShadows(const RenderFrame& frame, std::vector<BlobShadow>& out);

}  // namespace tt
