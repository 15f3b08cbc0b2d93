#include "platform/render/GlShadowPass.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/render/GlMipmaps.h"
#include "platform/render/GlShaders.h"

namespace tt {

namespace {

constexpr float mapSpan = 56.0f;       // metres of ground across the map
constexpr float aheadOfCamera = 0.4f;  // of the span: the map's centre lies this far ahead
constexpr float depthSpan = 240.0f;    // metres along the light, centred on the ground
constexpr float normalOffsetTexels = 2.5f;

Mat4 Orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    Mat4 r;
    r.At(0, 0) = 1.0f / halfWidth;
    r.At(1, 1) = 1.0f / halfHeight;
    r.At(2, 2) = 2.0f / (farPlane - nearPlane);
    r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

/// Clip space -1..1 to texture space 0..1, depth too.
Mat4 ClipToTexture() {
    Mat4 r;
    for (int i = 0; i < 3; ++i) {
        r.At(i, i) = 0.5f;
        r.At(i, 3) = 0.5f;
    }
    return r;
}

Vec3 SunDirection(const RenderLight& light) {
    const Vec3 direction = light.direction.Normalized();
    return direction.SqrMagnitude() > 0.0f ? direction : Vec3{0.0f, -1.0f, 0.0f};
}

}  // namespace

bool GlShadowPass::Create(int size_, std::string* error) {
    size = size_ > 0 ? size_ : 0;
    program = BuildProgram(shadowShader, error);
    if (program == 0) {
        return false;
    }
    uLightViewProjection = glGetUniformLocation(program, "uLightViewProjection");
    // Even without a map a depth texture stays bound: WebGL wants a comparing texture behind
    // every shadow sampler a draw could read.
    // Linear with comparison: each read is four comparisons, blended.
    texture = CreateLinearTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    const GLenum status = MakeStorage() ? GL_FRAMEBUFFER_COMPLETE : glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error != nullptr) {
            *error = "the shadow map's framebuffer is incomplete (status 0x" + std::to_string(status) + ")";
        }
        return false;
    }
    return true;
}

void GlShadowPass::Resize(int size_) {
    const int wanted = size_ > 0 ? size_ : 0;
    if (wanted == size) {
        return;
    }
    size = wanted;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    MakeStorage();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool GlShadowPass::MakeStorage() {
    const int texels = size > 0 ? size : 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return false;
    }
    glViewport(0, 0, texels, texels);
    glClear(GL_DEPTH_BUFFER_BIT);  // all lit until drawn
    return true;
}

GlShadowPass::~GlShadowPass() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}

void GlShadowPass::Draw(const RenderFrame& frame, GlMeshPass& meshes, RenderStats& stats) {
    if (size > 0) {
        FitLight(frame);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, size, size);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // The faces turned away from the sun go into the map: a lit face is then never
        // behind itself, and a one-sided plane (the ground) casts nothing.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(program);
        glUniformMatrix4fv(uLightViewProjection, 1, GL_FALSE, lightViewProjection.m.data());
        const int before = stats.drawCalls;
        meshes.DrawOpaqueShapes(stats);
        stats.shadowDrawCalls += stats.drawCalls - before;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
}

void GlShadowPass::SetUniforms(unsigned int target) const {
    glUseProgram(target);
    glUniform1i(glGetUniformLocation(target, "uShadowMap"), textureUnit);
    glUniform1f(glGetUniformLocation(target, "uShadowTexel"), size > 0 ? 1.0f / static_cast<float>(size) : 0.0f);
    const Mat4 toTexture = ClipToTexture() * lightViewProjection;
    glUniformMatrix4fv(glGetUniformLocation(target, "uShadowMatrix"), 1, GL_FALSE, toTexture.m.data());
    glUniform1f(glGetUniformLocation(target, "uShadowNormalOffset"), texelWorld * normalOffsetTexels);
}

/// A square of ground ahead of the camera, seen along the sun; its place moves in whole
/// texels so that shadow edges stay still while the camera glides.
void GlShadowPass::FitLight(const RenderFrame& frame) {
    const Vec3 sun = SunDirection(frame.light);
    const Quat rotation = Quat::LookRotation(sun, std::abs(sun.y) > 0.99f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3::Up());
    const RenderCamera& camera = frame.camera;
    Vec3 ahead = camera.rotation.Forward();
    ahead.y = 0.0f;
    ahead = ahead.SqrMagnitude() > 1e-6f ? ahead.Normalized() : Vec3{0.0f, 0.0f, 1.0f};
    const Vec3 centre = Vec3{camera.position.x, frame.shadowGroundY, camera.position.z} + ahead * (mapSpan * aheadOfCamera);
    texelWorld = mapSpan / static_cast<float>(size);
    const Mat4 view = Mat4::View(Vec3::Zero(), rotation);
    Vec3 local = view.TransformPoint(centre);
    local.x = std::round(local.x / texelWorld) * texelWorld;
    local.y = std::round(local.y / texelWorld) * texelWorld;
    Mat4 shifted = view;
    shifted.At(0, 3) = -local.x;
    shifted.At(1, 3) = -local.y;
    shifted.At(2, 3) = -local.z;
    lightViewProjection = Orthographic(mapSpan * 0.5f, mapSpan * 0.5f, -depthSpan * 0.5f, depthSpan * 0.5f) * shifted;
}

}  // namespace tt
