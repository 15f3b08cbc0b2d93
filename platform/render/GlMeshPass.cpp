/*
 * Turns a frame's mesh list into instance batches and draws them with the lit program. Prepare
 * fills the instance and batch lists and sends the instances; the draw methods only read them, so
 * it must run first. The batch list holds the opaque batches and then the translucent ones, with
 * opaqueBatches as the border that gives each draw its own range. The vertex arrays, one per mesh
 * kind, share a single instance buffer, and DrawBatches points the array in use at its batch's
 * first instance before each draw.
 */
#include "platform/render/GlMeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/GlShaders.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderMath.h"

namespace tt {

namespace {

using Instance = GlMeshPass::Instance;
static_assert(sizeof(MeshVertex) == 6 * sizeof(float), "mesh vertices are uploaded as packed floats");
// 16 floats of model matrix, 9 of normal matrix and 4 of colour; padding would break the packed
// layout.
static_assert(sizeof(Instance) == 29 * sizeof(float), "instances are uploaded as packed floats");

constexpr std::array<MeshKind, 5> meshKinds{MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder,
                                            MeshKind::Plane};

// An attribute holds at most four floats, so a matrix takes one location per column.
constexpr GLuint instanceModelLocation = 2;   // four columns: 2..5
constexpr GLuint instanceNormalLocation = 6;  // three columns: 6..8
constexpr GLuint instanceColorLocation = 9;

// The result indexes the five mesh slots, so the kinds' values must stay within 0 to 4.
std::size_t KindIndex(MeshKind kind) { return static_cast<std::size_t>(kind); }

// One zero axis is enough to leave a mesh out, even a plane with no thickness.
bool HasZeroScale(const RenderMesh& mesh) { return mesh.scale.x == 0.0f || mesh.scale.y == 0.0f || mesh.scale.z == 0.0f; }

// A mirroring scale turns the winding over.
bool IsMirrored(const RenderMesh& mesh) { return mesh.scale.x * mesh.scale.y * mesh.scale.z < 0.0f; }

/// Points the per-instance attributes of the bound vertex array at `first` in the bound buffer.
void PointInstances(std::size_t first) {
    // An instance is 116 bytes, so for `first` 10 the base is 1160, and the normal matrix's second
    // column starts at 1160 + 64 + 12 = 1236.
    const std::size_t base = first * sizeof(Instance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(instanceModelLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              at(offsetof(Instance, model) + column * 4 * sizeof(float)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(instanceNormalLocation + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              at(offsetof(Instance, normal) + column * 3 * sizeof(float)));
    }
    glVertexAttribPointer(instanceColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
}

/// Adds the instance attributes, fed from `instanceBuffer`, to the bound vertex array.
void EnableInstances(GLuint instanceBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint location = instanceModelLocation; location <= instanceColorLocation; ++location) {
        glEnableVertexAttribArray(location);
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    PointInstances(0);
}

Instance MakeInstance(const RenderMesh& mesh) {
    Instance instance;
    instance.model = Mat4::Model(mesh.position, mesh.rotation, mesh.scale).m;
    instance.normal = NormalMatrix(mesh.rotation, mesh.scale);
    instance.color = {mesh.color.r, mesh.color.g, mesh.color.b, mesh.color.a};
    return instance;
}

}  // namespace

bool GlMeshPass::Create(int roundSegments, std::string* error) {
    program = BuildProgram(litShader, error);
    if (program == 0) {
        return false;
    }
    scene.Find(program);
    glGenBuffers(1, &instanceBuffer);
    for (MeshKind kind : meshKinds) {
        GpuMesh& mesh = meshes[KindIndex(kind)];
        mesh = UploadMesh(BuildMesh(kind, roundSegments));
        // UploadMesh leaves no vertex array bound, so this one is bound again to take the instance
        // attributes.
        glBindVertexArray(mesh.vertexArray);
        EnableInstances(instanceBuffer);
        glBindVertexArray(0);
    }
    return true;
}

// After a failed Create the names are still zero, which GL ignores when deleting.
GlMeshPass::~GlMeshPass() {
    for (GpuMesh& mesh : meshes) {
        FreeMesh(mesh);
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteProgram(program);
}

void GlMeshPass::Prepare(const RenderFrame& frame) {
    const Vec3 eye = frame.camera.position;
    instances.clear();
    batches.clear();
    opaque.clear();
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const RenderMesh& mesh = frame.meshes[i];
        // Alpha of 1 or more counts as opaque and alpha between 0 and 1 as translucent; a mesh
        // with alpha 0 or less enters neither list and is not drawn.
        if (!HasZeroScale(mesh) && mesh.color.a >= 1.0f) {
            // The doubled kind leaves the lowest bit for the winding: kind index 2 gives 4, or 5
            // when mirrored. Sorting by this number puts meshes that can share a draw next to each
            // other.
            opaque.push_back(
                {KindIndex(mesh.kind) * 2 + (IsMirrored(mesh) ? 1 : 0), (mesh.position - eye).SqrMagnitude(), i});
        }
    }
    // The index settles equal distances, so the same frame always gives the same order.
    std::sort(opaque.begin(), opaque.end(), [](const OpaqueMesh& a, const OpaqueMesh& b) {
        if (a.batch != b.batch) {
            return a.batch < b.batch;
        }
        return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
    });
    for (const OpaqueMesh& mesh : opaque) {
        AddInstance(frame.meshes[mesh.index], 0);
    }
    // Must be read after the last opaque instance and before the first translucent one, since it
    // marks where the translucent batches start.
    opaqueBatches = batches.size();
    translucent.clear();
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const RenderMesh& mesh = frame.meshes[i];
        if (!HasZeroScale(mesh) && mesh.color.a > 0.0f && mesh.color.a < 1.0f) {
            translucent.push_back(i);
        }
    }
    // Blending needs the farthest first, so distance alone decides the order here, and alternating
    // kinds split into more batches.
    std::sort(translucent.begin(), translucent.end(), [&](std::size_t a, std::size_t b) {
        return (frame.meshes[a].position - eye).SqrMagnitude() > (frame.meshes[b].position - eye).SqrMagnitude();
    });
    for (std::size_t i : translucent) {
        AddInstance(frame.meshes[i], opaqueBatches);
    }
    // With no instances there are no batches either, so nothing draws from the old contents of the
    // buffer.
    if (!instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                     GL_STREAM_DRAW);
    }
}

void GlMeshPass::DrawOpaque(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(program);
    scene.Set(viewProjection, frame);
    DrawBatches(0, opaqueBatches, stats);
}

void GlMeshPass::DrawOpaqueShapes(RenderStats& stats) { DrawBatches(0, opaqueBatches, stats); }

void GlMeshPass::DrawTranslucent(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats) {
    // With no translucent batches the program and its uniforms are left alone, but culling is
    // still turned off below.
    if (batches.size() > opaqueBatches) {
        glEnable(GL_CULL_FACE);
        glUseProgram(program);
        scene.Set(viewProjection, frame);
        DrawBatches(opaqueBatches, batches.size(), stats);
    }
    glDisable(GL_CULL_FACE);
}

/// Appends `mesh` to the instances, opening a new batch when its kind or winding differs
/// from the last one's, or when `first` batch is still to come.
void GlMeshPass::AddInstance(const RenderMesh& mesh, std::size_t first) {
    const bool isMirrored = IsMirrored(mesh);
    // The size test keeps translucent meshes out of the last opaque batch. With 3 opaque batches
    // `first` is 3, so the first translucent mesh opens batch 3 even when its kind and winding
    // match batch 2.
    if (batches.size() <= first || batches.back().kind != mesh.kind || batches.back().isMirrored != isMirrored) {
        batches.push_back({mesh.kind, isMirrored, instances.size(), 0});
    }
    instances.push_back(MakeInstance(mesh));
    ++batches.back().count;
}

/// Draws batches `first` to `last` (not included); their instances are in the buffer.
void GlMeshPass::DrawBatches(std::size_t first, std::size_t last, RenderStats& stats) {
    for (std::size_t b = first; b < last; ++b) {
        const Batch& batch = batches[b];
        const GpuMesh& gpu = meshes[KindIndex(batch.kind)];
        // Unmirrored meshes are wound clockwise, and a mirroring scale reverses that; without the
        // switch, culling would remove the wrong side.
        glFrontFace(batch.isMirrored ? GL_CCW : GL_CW);
        glBindVertexArray(gpu.vertexArray);
        // Attribute pointers take the buffer bound at the time of the call, so this binding must
        // come before PointInstances.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The draw call has no parameter for a first instance, so the pointers are moved to the
        // batch's start instead.
        PointInstances(batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(batch.count));
        stats.Count(gpu.indexCount / 3 * static_cast<long long>(batch.count));
    }
}

}  // namespace tt
