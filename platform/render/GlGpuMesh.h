// A mesh in GPU buffers: a vertex array with positions (location 0) and normals (1), indexed.
#pragma once

#include "platform/render/MeshBuilder.h"

namespace tt {

struct GpuMesh {
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    int indexCount = 0;
};

/// Sends `data` to new buffers in the current context.
GpuMesh UploadMesh(const MeshData& data);
/// Frees the buffers and empties `mesh`.
void FreeMesh(GpuMesh& mesh);

}  // namespace tt
