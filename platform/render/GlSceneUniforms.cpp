/*
 * Looks up the shared camera, fog and light uniforms of one program, then fills them from a frame.
 * Find must run once the program is linked, and Set while it is in use.
 */
#include "platform/render/GlSceneUniforms.h"

#include <epoxy/gl.h>

#include <limits>

namespace tt {

void SceneUniforms::Find(unsigned int program) {
    // A name the program lacks, or never uses, gives -1, and GL silently ignores values sent
    // there.
    viewProjection = glGetUniformLocation(program, "uViewProjection");
    cameraPosition = glGetUniformLocation(program, "uCameraPosition");
    fogColor = glGetUniformLocation(program, "uFogColor");
    fogRange = glGetUniformLocation(program, "uFogRange");
    lightDirection = glGetUniformLocation(program, "uLightDirection");
    lightColor = glGetUniformLocation(program, "uLightColor");
    ambient = glGetUniformLocation(program, "uAmbient");
}

void SceneUniforms::Set(const Mat4& viewProjectionMatrix, const RenderFrame& frame) const {
    const RenderCamera& camera = frame.camera;
    const RenderLight& light = frame.light;
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, viewProjectionMatrix.m.data());
    glUniform3f(cameraPosition, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(fogColor, light.fogColor.r, light.fogColor.g, light.fogColor.b);
    const bool hasFog = light.fogEnd > light.fogStart;
    // Without fog the range starts beyond any scene distance. Its ends stay finite and apart, as
    // the shader divides by their difference.
    const float far = std::numeric_limits<float>::max() / 4.0f;
    glUniform2f(fogRange, hasFog ? light.fogStart : far, hasFog ? light.fogEnd : far * 2.0f);
    const Vec3 direction =
        light.direction.Normalized().SqrMagnitude() > 0.0f ? light.direction.Normalized() : Vec3{0, -1, 0};
    // Programs without lighting skip all three.
    if (lightDirection >= 0) {
        glUniform3f(lightDirection, direction.x, direction.y, direction.z);
        glUniform3f(lightColor, light.color.r, light.color.g, light.color.b);
        glUniform3f(ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    }
}

}  // namespace tt
