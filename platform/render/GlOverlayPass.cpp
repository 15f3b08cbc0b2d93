/*
 * Gathers a frame's shadows, foam, particles, lines and labels into one vertex list and draws it
 * in two layers with a single program. Prepare rebuilds the list, sends it and binds the glyph
 * texture. DrawGround then sets the uniforms for the whole frame and draws the ground layer, and
 * DrawTop draws the rest relying on those uniforms, so the calls must come in that order. Both go
 * through DrawLayer, which walks the same batch list and skips the other layer's batches.
 */
#include "platform/render/GlOverlayPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/GlShaders.h"

namespace tt {

namespace {

// Passed to PlaceWaterFoam as its limit on rings; the bursts' rings are added separately.
constexpr std::size_t maxFoamRings = 48;

}  // namespace

// Three floats of position, two of texture coordinates and four of colour.
static_assert(sizeof(OverlayVertex) == 9 * sizeof(float), "overlay vertices are uploaded as packed floats");

bool GlOverlayPass::Create(std::string* error) {
    program = BuildProgram(overlayShader, error);
    if (program == 0) {
        return false;
    }
    scene.Find(program);
    uMode = glGetUniformLocation(program, "uMode");
    uSoftness = glGetUniformLocation(program, "uSoftness");
    uFogFadesAlpha = glGetUniformLocation(program, "uFogFadesAlpha");
    uAtlas = glGetUniformLocation(program, "uAtlas");
    uAtlasRows = glGetUniformLocation(program, "uAtlasRows");
    uTime = glGetUniformLocation(program, "uTime");

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    // Reads two floats starting at `u`, so the second coordinate must directly follow it in the
    // vertex.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    return true;
}

GlOverlayPass::~GlOverlayPass() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteProgram(program);
}

void GlOverlayPass::Prepare(const RenderFrame& frame, bool hasShadowMap, GlGlyphTexture& glyphs) {
    const RenderCamera& camera = frame.camera;
    const OverlayView view{camera.position, camera.rotation.Right(), camera.rotation.Up()};
    overlay.Clear();
    shadows.clear();
    // Blob shadows stand in only when there is no shadow map; otherwise the list stays empty and
    // meshes are not shadowed twice.
    if (!hasShadowMap) {
        PlaceBlobShadows(frame, shadows);
    }
    overlay.AddShadows(shadows);
    foam.clear();
    PlaceWaterFoam(frame, maxFoamRings, foam);
    overlay.AddFoam(foam);
    // The bursts' rings follow the water's foam and share its batch; flashes, droplets and
    // pieces add at most a batch each.
    overlay.AddBurstLights(frame.particles, view);
    particles.clear();
    // Each burst appends to the same list, so all of them reach the overlay in one call.
    for (const RenderParticles& burst : frame.particles) {
        ComputeParticles(burst, particles);
    }
    overlay.AddParticles(particles, view);
    for (const RenderLine& line : frame.lines) {
        overlay.AddLine(line, view);
    }
    // Labels receive the atlas itself and may add glyphs to it, so they must come before the Bind
    // at the end, which sends the atlas if it changed.
    for (const RenderLabel& label : frame.labels) {
        overlay.AddLabel(label, glyphs.Atlas());
    }
    const std::vector<OverlayVertex>& vertices = overlay.Vertices();
    if (!vertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // A fresh store each frame lets the driver keep drawing from the last one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                     GL_STREAM_DRAW);
    }
    glyphs.Bind();
}

void GlOverlayPass::DrawGround(const RenderFrame& frame, const Mat4& viewProjection, GlGlyphTexture& glyphs,
                               RenderStats& stats) {
    glUseProgram(program);
    scene.Set(viewProjection, frame);
    // The atlas is read from unit 0, where Bind put it.
    glUniform1i(uAtlas, 0);
    // Read after Prepare has added the frame's glyphs, because the scale depends on how many rows
    // the atlas uses.
    glUniform1f(uAtlasRows, glyphs.RowsScale());
    glUniform1f(uTime, frame.time);
    glDisable(GL_CULL_FACE);
    // Shadows lie on their surface: pull them forward in depth instead of lifting them far.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first value scales with the surface's slope and the second counts the smallest depth
    // steps, so a surface seen at a grazing angle is pulled further.
    glPolygonOffset(-1.0f, -4.0f);
    DrawLayer(OverlayLayer::Ground, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sets no scene, atlas or time uniforms: the program keeps the values DrawGround gave it.
void GlOverlayPass::DrawTop(RenderStats& stats) {
    glUseProgram(program);
    DrawLayer(OverlayLayer::Top, stats);
}

void GlOverlayPass::DrawLayer(OverlayLayer layer, RenderStats& stats) {
    bool isBound = false;
    for (const OverlayBatch& batch : overlay.Batches()) {
        if (batch.layer != layer || batch.count == 0) {
            continue;
        }
        // The vertex array is bound at the first batch that is drawn, so an empty layer leaves the
        // binding untouched.
        if (!isBound) {
            glBindVertexArray(vertexArray);
            isBound = true;
        }
        glUniform1i(uMode, static_cast<GLint>(batch.mode));
        // The floor keeps zero from reaching the shader; a softness of 0 is sent as 0.001.
        glUniform1f(uSoftness, std::max(batch.softness, 1e-3f));
        glUniform1i(uFogFadesAlpha, batch.isFogFadingAlpha ? 1 : 0);
        // Batches are ranges of the one shared buffer and hold whole triangles: 12 vertices count
        // as 4.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        stats.Count(static_cast<long long>(batch.count / 3));
    }
}

}  // namespace tt
