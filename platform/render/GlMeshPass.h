// The frame's unit meshes with the lit program, instanced: the opaque ones one draw per kind
// and winding, near to far within each so that hidden pixels fail the depth test before they
// are shaded; the translucent ones far to near, a draw per run of one kind. All their
// instances go up in one upload.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/GlGpuMesh.h"
#include "platform/render/GlSceneUniforms.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"

namespace tt {

class GlMeshPass {
public:
    /// Builds its program and meshes in the current context; false with a one-line `error`.
    bool Create(int roundSegments, std::string* error);
    /// Frees its GL objects; the context must still be current.
    ~GlMeshPass();

    /// Sorts the frame's meshes into batches and sends their instances; before either Draw.
    void Prepare(const RenderFrame& frame);
    /// The opaque meshes, depth-tested and written; leaves back faces culled.
    void DrawOpaque(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats);
    /// The opaque meshes' shapes with the program in use (which reads positions and the
    /// instances' model matrices), culling as the caller set it: the shadow map's casters.
    void DrawOpaqueShapes(RenderStats& stats);
    /// The lit program, for the shadow map's uniforms.
    unsigned int Program() const { return program; }
    /// The translucent meshes, blended as the caller set it; leaves culling off.
    void DrawTranslucent(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats);

    /// What the lit program reads per instance: model matrix, normal matrix and colour, packed.
    struct Instance {
        std::array<float, 16> model;
        std::array<float, 9> normal;
        std::array<float, 4> color;
    };

private:
    /// Consecutive instances of one kind and winding, drawn in one call.
    struct Batch {
        MeshKind kind = MeshKind::Box;
        bool isMirrored = false;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    /// An opaque mesh's place in the drawing order: its batch (kind and winding), then its distance.
    struct OpaqueMesh {
        std::size_t batch = 0;
        float distance = 0.0f;  // squared, from the eye
        std::size_t index = 0;  // in the frame's meshes
    };

    void AddInstance(const RenderMesh& mesh, std::size_t first);
    void DrawBatches(std::size_t first, std::size_t last, RenderStats& stats);

    unsigned int program = 0;
    SceneUniforms scene;
    std::array<GpuMesh, 5> meshes{};
    unsigned int instanceBuffer = 0;

    // Reused every frame to spare allocations.
    std::vector<OpaqueMesh> opaque;
    std::vector<std::size_t> translucent;
    std::vector<Instance> instances;
    std::vector<Batch> batches;
    std::size_t opaqueBatches = 0;
};

}  // namespace tt
