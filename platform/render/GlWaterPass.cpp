/*
 * Draws each water surface of the frame with one shared grid mesh, built once in Create and
 * placed, sized and coloured by uniforms. Draw sets the values common to the frame first, then
 * makes one indexed call per surface, in the order the frame lists them.
 */
#include "platform/render/GlWaterPass.h"

#include <epoxy/gl.h>

#include "platform/render/GlShaders.h"
#include "platform/render/MeshBuilder.h"

namespace tt {

namespace {

// Draw reads 16-bit indices, which reach 65536 vertices; 64 cells a side with shared corners need
// 65 * 65 = 4225.
constexpr int waterCells = 64;

}  // namespace

bool GlWaterPass::Create(std::string* error) {
    program = BuildProgram(waterShader, error);
    if (program == 0) {
        return false;
    }
    scene.Find(program);
    uOrigin = glGetUniformLocation(program, "uOrigin");
    uSize = glGetUniformLocation(program, "uSize");
    uTime = glGetUniformLocation(program, "uTime");
    uColor = glGetUniformLocation(program, "uColor");
    uSkyTop = glGetUniformLocation(program, "uSkyTop");
    uSkyHorizon = glGetUniformLocation(program, "uSkyHorizon");
    grid = UploadMesh(BuildGrid(waterCells));
    return true;
}

GlWaterPass::~GlWaterPass() {
    FreeMesh(grid);
    glDeleteProgram(program);
}

void GlWaterPass::Draw(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats) {
    if (frame.waters.empty()) {
        return;
    }
    // Uniform calls act on the program in use, so this precedes all of them.
    glUseProgram(program);
    scene.Set(viewProjection, frame);
    glUniform1f(uTime, frame.time);
    // What the surface mirrors: the sky, or under a coloured background the fog it fades to.
    const ColorRgba top = frame.camera.isSkyClear ? frame.camera.skyTop : frame.light.fogColor;
    const ColorRgba horizon = frame.camera.isSkyClear ? frame.camera.skyHorizon : frame.light.fogColor;
    glUniform3f(uSkyTop, top.r, top.g, top.b);
    glUniform3f(uSkyHorizon, horizon.r, horizon.g, horizon.b);
    glBindVertexArray(grid.vertexArray);
    for (const RenderWater& water : frame.waters) {
        glUniform3f(uOrigin, water.position.x, water.position.y, water.position.z);
        // Only x and z are passed: the surface has an extent across the ground, and its height
        // comes from the origin.
        glUniform2f(uSize, water.size.x, water.size.z);
        glUniform4f(uColor, water.color.r, water.color.g, water.color.b, water.color.a);
        glDrawElements(GL_TRIANGLES, grid.indexCount, GL_UNSIGNED_SHORT, nullptr);
        stats.Count(grid.indexCount / 3);
    }
}

}  // namespace tt
