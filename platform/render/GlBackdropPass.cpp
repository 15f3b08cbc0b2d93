/*
 * Paints the sky as one triangle and the gradient over it. Create must succeed before Draw, since
 * it builds both programs and looks up the uniforms. Draw hands the sky shader the camera's axes
 * and the tangents of its half angles, which together span the view rays, and counts each draw
 * made in `stats`.
 */
#include "platform/render/GlBackdropPass.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/render/GlShaders.h"

namespace tt {

bool GlBackdropPass::Create(std::string* error) {
    skyProgram = BuildProgram(skyShader, error);
    if (skyProgram == 0 || !gradient.Create(error)) {
        return false;
    }
    uTop = glGetUniformLocation(skyProgram, "uSkyTop");
    uHorizon = glGetUniformLocation(skyProgram, "uSkyHorizon");
    uForward = glGetUniformLocation(skyProgram, "uForward");
    uRight = glGetUniformLocation(skyProgram, "uRight");
    uUp = glGetUniformLocation(skyProgram, "uUp");
    uTanHalf = glGetUniformLocation(skyProgram, "uTanHalf");
    glGenVertexArrays(1, &emptyArray);
    return true;
}

GlBackdropPass::~GlBackdropPass() {
    glDeleteVertexArrays(1, &emptyArray);
    glDeleteProgram(skyProgram);
}

void GlBackdropPass::Draw(const RenderFrame& frame, float aspect, RenderStats& stats) {
    const RenderCamera& camera = frame.camera;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // An empty gradient covers nothing, so it is ruled out before its opacity counts.
    const bool isSkyHidden = !frame.background.IsEmpty() && frame.background.IsOpaque();
    if (camera.isSkyClear && !isSkyHidden) {
        glUseProgram(skyProgram);
        glUniform3f(uTop, camera.skyTop.r, camera.skyTop.g, camera.skyTop.b);
        glUniform3f(uHorizon, camera.skyHorizon.r, camera.skyHorizon.g, camera.skyHorizon.b);
        const Vec3 forward = camera.rotation.Forward();
        const Vec3 right = camera.rotation.Right();
        const Vec3 up = camera.rotation.Up();
        glUniform3f(uForward, forward.x, forward.y, forward.z);
        glUniform3f(uRight, right.x, right.y, right.z);
        glUniform3f(uUp, up.x, up.y, up.z);
        // Degrees over 360 times pi is half the angle in radians: a field of 90 gives a tangent of
        // 1, and an aspect of 2 makes the pair (2, 1).
        const float tanHalf = std::tan(camera.fieldOfViewY * 3.14159265f / 360.0f);
        glUniform2f(uTanHalf, tanHalf * aspect, tanHalf);
        glBindVertexArray(emptyArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.Count(1);
    }
    if (const int triangles = gradient.Draw(frame.background); triangles > 0) {
        stats.Count(triangles);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace tt
