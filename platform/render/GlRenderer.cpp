/*
 * Draws a frame by running a set of passes in a fixed order on one GL context. Impl owns the
 * passes, the glyph atlas that several share, the scene target and the frame fences. Draw fills
 * the shadow map, sends backdrop, meshes, decals, overlay and water into the scene target, brings
 * that to the window and paints the interface last. GL state carries over from step to step, so
 * the depth, blend and framebuffer settings depend on this order. Where fences can be waited on,
 * they keep the CPU from running far ahead.
 */
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <array>
#include <cstddef>

#include "platform/render/GlBackdropPass.h"
#include "platform/render/GlDecalPass.h"
#include "platform/render/GlGlyphTexture.h"
#include "platform/render/GlMeshPass.h"
#include "platform/render/GlOverlayPass.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GlShadowPass.h"
#include "platform/render/GlUiPass.h"
#include "platform/render/GlWaterPass.h"
#include "platform/render/RenderMath.h"

namespace tt {

#ifdef __EMSCRIPTEN__
// WebGL forbids waiting on a fence (its longest wait is 0); the browser paces frames itself.
constexpr bool canWaitOnFences = false;
#else
constexpr bool canWaitOnFences = true;
#endif

struct GlRenderer::Impl {
    GlGlyphTexture glyphs;
    GlBackdropPass backdrop;
    GlMeshPass meshes;
    GlDecalPass decals;
    GlOverlayPass overlay;
    GlWaterPass water;
    GlUiPass ui;
    GlShadowPass shadows;
    GlSceneTarget target;

    // The ends of the last two frames: a frame waits for the one two before it, so the GPU
    // can work on one frame while the next is sent, but never falls further behind.
    std::array<GLsync, 2> frameFences{};
    // Counts the frames that ended with a fence; its remainder by 2 picks the slot. Frame 5 uses
    // slot 1, where frame 3 left its fence.
    std::size_t frameIndex = 0;

    RenderStats stats;
    int width = 0;
    int height = 0;

    // The fences go first, then the members in reverse order, freeing their own GL objects, so the
    // context must stay current until the whole of Impl is gone.
    ~Impl() {
        for (GLsync fence : frameFences) {
            if (fence != nullptr) {
                glDeleteSync(fence);
            }
        }
    }

    /// A driver that never blocks (a software one offscreen) would otherwise let the CPU
    /// queue frames without bound.
    void WaitForFrameBeforeLast() {
        // A reference, so that the null set below reaches the array and MarkFrameEnd finds the
        // slot empty.
        GLsync& fence = frameFences[frameIndex % frameFences.size()];
        if (canWaitOnFences && fence != nullptr) {
            // The flush bit sends the queued commands first; a fence still waiting in the queue
            // might otherwise never be signalled.
            glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            glDeleteSync(fence);
            fence = nullptr;
        }
    }

    // Must follow the frame's last GL command, or the fence would not cover it. It fills the slot
    // that WaitForFrameBeforeLast emptied, so no live fence is overwritten and lost.
    void MarkFrameEnd() {
        if (canWaitOnFences) {
            frameFences[frameIndex++ % frameFences.size()] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        }
    }

    // glClear obeys the write masks, so both are opened first: with depth writes still off, the
    // old depth would stay. With isSkyClear the colour is left alone, and the backdrop has to
    // cover what the meshes do not.
    void Clear(const RenderCamera& camera) {
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (camera.isSkyClear) {
            glClear(GL_DEPTH_BUFFER_BIT);
        } else {
            glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }

    // Turns depth writes back on after the blended passes, and unbinds the vertex array so that
    // later buffer calls cannot alter a pass's own.
    void ResetState() {
        glFrontFace(GL_CW);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glUseProgram(0);
    }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererOptions& options, std::string* error) {
    std::string fontPath = options.fontPath;
    if (fontPath.empty()) {
        // On failure the search leaves its reason in `error`, and nothing has been built yet.
        fontPath = FindDefaultFont(error);
        if (fontPath.empty()) {
            return nullptr;
        }
    }
    auto impl = std::make_unique<Impl>();
    // The chain stops at the first pass that fails, so `error` keeps that one's message; leaving
    // the function then destroys Impl and what was already made.
    if (!impl->glyphs.Create(fontPath, options.glyphPixelSize, error) ||
        !impl->meshes.Create(options.roundSegments, error) || !impl->water.Create(error) || !impl->overlay.Create(error) ||
        !impl->backdrop.Create(error) || !impl->ui.Create(error) || !impl->decals.Create(options.roundSegments, error) ||
        !impl->shadows.Create(options.shadowMapSize, error) ||
        !impl->target.Create(options.antiAliasing, options.maxScenePixels, error)) {
        return nullptr;
    }
    // Catches GL errors that no pass reported. An error raised in this context before Create and
    // not yet read fails the setup too.
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        if (error != nullptr) {
            *error = "OpenGL error " + std::to_string(code) + " while setting up the renderer";
        }
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

void GlRenderer::Draw(const RenderFrame& frame, int width, int height) {
    Impl& r = *impl;
    // Stored before the early return, so that after an empty drawable LastStats reports zeros and
    // ReadPixels gives an empty image.
    r.width = width;
    r.height = height;
    r.stats = {};
    if (width <= 0 || height <= 0) {
        return;
    }
    r.WaitForFrameBeforeLast();
    const RenderCamera& camera = frame.camera;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProjection = Mat4::Perspective(camera.fieldOfViewY, aspect, camera.nearPlane, camera.farPlane) *
                                Mat4::View(camera.position, camera.rotation);
    RenderStats& stats = r.stats;

    // The frame order (GlRenderer.h tells it the same way).
    r.meshes.Prepare(frame);
    // Takes the meshes that Prepare has just laid out, and comes before target.Begin, which sets
    // the framebuffer and viewport for the scene.
    r.shadows.Draw(frame, r.meshes, stats);
    r.shadows.SetUniforms(r.meshes.Program());
    r.shadows.SetUniforms(r.water.Program());
    const PixelCount scene = r.target.Begin(width, height);
    r.Clear(camera);
    // An opaque backdrop is painted after the opaque meshes, only where they left the depth
    // clear, so that each pixel is filled once; one with see-through parts goes first, under
    // everything.
    const bool isBackdropLast = GlBackdropPass::IsOpaque(frame);
    if (!isBackdropLast) {
        glDisable(GL_DEPTH_TEST);
        r.backdrop.Draw(frame, aspect, stats);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    r.meshes.DrawOpaque(frame, viewProjection, stats);
    if (isBackdropLast) {
        glDepthFunc(GL_LEQUAL);  // the backdrop lies on the far plane, where the depth was cleared
        r.backdrop.Draw(frame, aspect, stats);
        glDepthFunc(GL_LESS);
    }
    r.decals.Draw(frame, viewProjection, scene.width, scene.height, stats.drawCalls, stats.triangles);

    // Blended from here on, testing depth without writing it.
    r.overlay.Prepare(frame, r.shadows.HasMap(), r.glyphs);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: half-transparent paint
    // over alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour's factors would give 0.25 + 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    r.overlay.DrawGround(frame, viewProjection, r.glyphs, stats);
    r.water.Draw(frame, viewProjection, stats);
    r.meshes.DrawTranslucent(frame, viewProjection, stats);
    r.overlay.DrawTop(stats);
    r.target.End(stats);
    // Gets the window's size, not `scene`, since End has left the window's framebuffer as the
    // target.
    r.ui.Draw(frame, width, height, r.glyphs, stats);

    r.ResetState();
    r.MarkFrameEnd();
}

void GlRenderer::ApplyLook(const GlRendererOptions& options) {
    impl->shadows.Resize(options.shadowMapSize);
    std::string error;
    if (!impl->target.SetMode(options.antiAliasing, options.maxScenePixels, &error)) {
        // The shaders built at start; should the FXAA one fail now, the scene goes unsmoothed.
        impl->target.SetMode(AntiAliasing::None, 0, &error);
    }
}

const RenderStats& GlRenderer::LastStats() const { return impl->stats; }

RgbaImage GlRenderer::ReadPixels() const {
    RgbaImage image;
    if (impl->width <= 0 || impl->height <= 0) {
        return image;
    }
    image.width = impl->width;
    image.height = impl->height;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(image.height));
    // Rows are packed without padding, as the rowBytes arithmetic below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    // GL returns the bottom row first, so the rows are copied in reverse: in an image 3 high, row
    // 0 comes from source row 2.
    for (int row = 0; row < image.height; ++row) {
        const auto source =
            bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(image.height - 1 - row));
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row)));
    }
    return image;
}

std::string GlRenderer::TakeSpriteErrors() {
    std::string errors = impl->ui.TakeErrors();
    const std::string decalErrors = impl->decals.TakeErrors();
    if (!decalErrors.empty()) {
        // The line break goes in only when both passes have something to tell.
        errors += (errors.empty() ? "" : "\n") + decalErrors;
    }
    return errors;
}

std::string GlRenderer::TakeGlErrors() {
    std::string errors;
    // glGetError hands out one recorded error at a time, so it is asked until none is left.
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        errors += (errors.empty() ? "OpenGL error 0x" : ", 0x");
        static const char* digits = "0123456789abcdef";
        // Four hex digits, highest first: code 1282 is written as 0502.
        for (int shift = 12; shift >= 0; shift -= 4) {
            errors += digits[(code >> shift) & 0xF];
        }
    }
    return errors;
}

}  // namespace tt
