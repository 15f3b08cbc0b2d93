/*
 * Gives the scene's passes a framebuffer to draw into and then brings the result to the window, in
 * one of three ways chosen by `mode`. SetMode picks the way and builds the FXAA program when first
 * needed; Begin makes or remakes the buffers when the scene's size differs from theirs, and End
 * resolves, scales or filters them into the window. The kind of object behind colorBuffer depends
 * on `mode`, so buffers must be freed before the mode changes. Begin and End come in pairs around
 * the scene's passes.
 */
#include "platform/render/GlSceneTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/GlMipmaps.h"
#include "platform/render/GlShaders.h"

namespace tt {

namespace {

constexpr int wantedSamples = 4;
constexpr GLenum backLeft = 0x0402;  // GL_BACK_LEFT: desktop GL names the window's buffer so; ES headers lack it

/// Whether the window's colour buffer has alpha: a resolving blit wants the same format on
/// both sides.
bool HasWindowAlpha() {
    GLint alphaBits = 0;
    // Leaves the window's framebuffer bound, so Resize binds its own again after the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, epoxy_is_desktop_gl() ? backLeft : GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    return alphaBits > 0;
}

}  // namespace

bool GlSceneTarget::Create(AntiAliasing wanted, int maxScenePixels, std::string* error) {
    return SetMode(wanted, maxScenePixels, error);
}

bool GlSceneTarget::SetMode(AntiAliasing wanted, int maxScenePixels, std::string* error) {
    if (wanted == AntiAliasing::Multisample) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // At most 4 samples, fewer where the driver's limit is lower; below 2 nothing would be
        // smoothed, so FXAA steps in.
        samples = std::min(wantedSamples, static_cast<int>(maxSamples));
        if (samples < 2) {
            wanted = AntiAliasing::Fxaa;
        }
    }
    if (wanted != mode) {
        // Must run before `mode` changes: FreeBuffers reads it to tell a renderbuffer from a
        // texture.
        FreeBuffers();  // as the mode before made them
        mode = wanted;
    }
    // No buffer is touched here; the next Begin works out the new size and resizes if it differs.
    maxPixels = maxScenePixels;
    // The program is built once and kept through later mode changes. On failure `mode` is already
    // Fxaa, so the caller must choose another before drawing, as GlRenderer::ApplyLook does.
    if (mode == AntiAliasing::Fxaa && fxaaProgram == 0) {
        fxaaProgram = BuildProgram(fxaaShader, error);
        if (fxaaProgram == 0) {
            return false;
        }
        uScene = glGetUniformLocation(fxaaProgram, "uScene");
        uTexel = glGetUniformLocation(fxaaProgram, "uTexel");
        glGenVertexArrays(1, &emptyVertexArray);
    }
    return true;
}

// Safe to run for parts never made: GL ignores the deletion of name 0.
GlSceneTarget::~GlSceneTarget() {
    FreeBuffers();
    glDeleteVertexArrays(1, &emptyVertexArray);
    glDeleteProgram(fxaaProgram);
}

PixelCount GlSceneTarget::Begin(int windowWidth_, int windowHeight_) {
    windowWidth = windowWidth_;
    windowHeight = windowHeight_;
    PixelCount scene{windowWidth, windowHeight};
    // Without smoothing nothing is bound here, so the window's framebuffer has to be the current
    // one already.
    if (mode != AntiAliasing::None) {
        scene = SceneSize(windowWidth, windowHeight);
        if (scene.width != width || scene.height != height) {
            Resize(scene.width, scene.height);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    glViewport(0, 0, scene.width, scene.height);
    return scene;
}

// Both sides shrink by the square root of the pixel ratio, which keeps the shape. With a cap of
// 1,250,000, a 2560x1440 window (3,686,400 pixels) has scale 0.5823 and gets 1490x838. Rounding
// down stays under the cap, and a very thin window keeps at least 1 pixel a side.
PixelCount GlSceneTarget::SceneSize(int windowWidth_, int windowHeight_) const {
    // Multiplied as double, so that large sides cannot overflow an int.
    const double pixels = static_cast<double>(windowWidth_) * windowHeight_;
    if (mode != AntiAliasing::Fxaa || maxPixels <= 0 || pixels <= maxPixels) {
        return {windowWidth_, windowHeight_};
    }
    const double scale = std::sqrt(maxPixels / pixels);
    return {std::max(1, static_cast<int>(windowWidth_ * scale)), std::max(1, static_cast<int>(windowHeight_ * scale))};
}

void GlSceneTarget::End(RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (mode == AntiAliasing::Multisample) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A multisample resolve needs equal rectangles on both sides, which holds as SceneSize
        // shrinks only the FXAA scene. The viewport is therefore the window's already.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (mode == AntiAliasing::Fxaa && (width != windowWidth || height != windowHeight)) {
        // Scaled up, the filtering softens the edges by itself: at three device pixels a point
        // a step of the scene's is a third of a point, and a blit costs far less than FXAA's reads.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Begin set the viewport to the smaller scene; the interface needs the window's.
        glViewport(0, 0, windowWidth, windowHeight);
    } else if (mode == AntiAliasing::Fxaa) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, windowWidth, windowHeight);
        // Reached only when scene and window have the same size, so each window pixel matches one
        // texel, as the shader's texel fetches assume.
        glUseProgram(fxaaProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colorBuffer);
        glUniform1i(uScene, 0);
        glUniform2f(uTexel, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
        // The core profile draws nothing without a vertex array bound, even when no attribute is
        // read.
        glBindVertexArray(emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindTexture(GL_TEXTURE_2D, 0);  // never bound while the next frame draws into it
        stats.Count(1);
    }
}

void GlSceneTarget::Resize(int width_, int height_) {
    FreeBuffers();
    width = width_;
    height = height_;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    if (mode == AntiAliasing::Multisample) {
        const GLenum colorFormat = HasWindowAlpha() ? GL_RGBA8 : GL_RGB8;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Storage goes to the renderbuffer bound last, so depth gets its own before the colour
        // buffer is bound. Both take the same sample count, without which the framebuffer would be
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glGenRenderbuffers(1, &colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        // Linear: the pass blends along an edge at fractions of a pixel.
        colorBuffer = CreateLinearTexture();
        // Works on the texture bound at this moment, the one just created. The null pointer
        // reserves storage without filling it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorBuffer, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void GlSceneTarget::FreeBuffers() {
    // A zero framebuffer stands for no buffers at all, so repeated calls do nothing.
    if (framebuffer == 0) {
        return;
    }
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    if (mode == AntiAliasing::Multisample) {
        glDeleteRenderbuffers(1, &colorBuffer);
    } else {
        glDeleteTextures(1, &colorBuffer);
    }
    framebuffer = colorBuffer = depthBuffer = 0;
    // No window with pixels has size 0, so the comparison in Begin is sure to call Resize.
    width = height = 0;  // made again at the next Begin
}

}  // namespace tt
