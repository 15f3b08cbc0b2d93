// Which meshes a decal may land on: boxes that overlap the decal's box, other meshes whose
// bounding sphere reaches into it. The shader cuts the picture to the box exactly; this spares
// drawing the meshes it cannot touch.
#pragma once

#include <vector>

#include "platform/render/RenderFrame.h"

namespace tt {

/// The radius of the sphere around a mesh's centre that holds all of it.
float BoundingRadius(const RenderMesh& mesh);

/// True when `mesh` (a box exactly, another kind by its bounding sphere) meets the decal's box.
bool IsDecalReceiver(const RenderDecal& decal, const RenderMesh& mesh);

/// Indices into `meshes` of the opaque ones `decal` may land on, in order.
void FindDecalReceivers(const RenderDecal& decal, const std::vector<RenderMesh>& meshes, std::vector<std::size_t>& out);

}  // namespace tt
