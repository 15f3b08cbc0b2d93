#include "platform/render/GlBackdropPass.h"

#include <epoxy/gl.h>

#include "platform/render/GlShaders.h"

namespace tt {

bool GlBackdropPass::Create(std::string* error) {
    skyProgram = BuildProgram(skyShader, error);
    if (skyProgram == 0 || !gradient.Create(error)) {
        return false;
    }
    uTop = glGetUniformLocation(skyProgram, "uTop");
    uHorizon = glGetUniformLocation(skyProgram, "uHorizon");
    glGenVertexArrays(1, &emptyArray);
    return true;
}

GlBackdropPass::~GlBackdropPass() {
    glDeleteVertexArrays(1, &emptyArray);
    glDeleteProgram(skyProgram);
}

void GlBackdropPass::Draw(const RenderFrame& frame, RenderStats& stats) {
    const RenderCamera& camera = frame.camera;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const bool isSkyHidden = !frame.background.IsEmpty() && frame.background.IsOpaque();
    if (camera.isSkyClear && !isSkyHidden) {
        glUseProgram(skyProgram);
        glUniform3f(uTop, camera.skyTop.r, camera.skyTop.g, camera.skyTop.b);
        glUniform3f(uHorizon, camera.skyHorizon.r, camera.skyHorizon.g, camera.skyHorizon.b);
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
