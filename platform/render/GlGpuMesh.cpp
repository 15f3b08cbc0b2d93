/*
 * Copies a mesh's vertices and 16-bit indices into GL buffers and records their layout in a vertex
 * array, so that a draw needs only that array and the index count.
 */
#include "platform/render/GlGpuMesh.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

namespace tt {

GpuMesh UploadMesh(const MeshData& data) {
    GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to be made while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // Unbinding keeps later index buffer bindings from altering this mesh.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(data.indices.size());
    return mesh;
}

// GL ignores zero names and the mesh is reset to zeros, so freeing an empty or already freed mesh
// does nothing.
void FreeMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

}  // namespace tt
