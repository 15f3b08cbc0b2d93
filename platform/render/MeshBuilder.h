// The unit meshes as plain vertex lists, built once and handed to the GPU. Triangles wind so
// that (b - a) x (c - a) points out of the surface (clockwise on screen in our left-handed
// world), which is what back-face culling relies on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/render/RenderFrame.h"

namespace tt {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

/// Enough for a ball's outline at phone sizes; shading hides the facets.
constexpr int defaultRoundSegments = 12;

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  ///< three per triangle
};

/// The unit primitive of `kind`, sized as RenderMesh describes (box 1x1x1, sphere diameter 1,
/// capsule and cylinder 1 wide and 2 high, plane 10x10 facing +y), centred on the origin.
/// Spheres and capsules are divided into `roundSegments` around their axis (a multiple of 3)
/// and two thirds as many from pole to pole.
MeshData BuildMesh(MeshKind kind, int roundSegments = defaultRoundSegments);

/// A flat grid of `cells` x `cells` quads over -0.5..0.5 in x and z, facing +y: the water
/// surface, fine enough for its waves to bend.
MeshData BuildGrid(int cells);

}  // namespace tt
