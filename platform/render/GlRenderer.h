// Draws a RenderFrame with OpenGL 3.3 core (calls and shaders kept within OpenGL ES 3.0, so
// the same code can serve WebGL 2), in passes that each own their program and buffers: the
// sun's shadow map, the backdrop (sky and background gradient), lit unit meshes, decals, the
// overlay (blob shadows where there is no map, line ribbons, particles, text labels), water, the
// smoothing of the scene's edges and the interface.
#pragma once

#include <memory>
#include <string>

#include "platform/render/GlSceneTarget.h"
#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"

namespace tt {

struct GlRendererOptions {
    std::string fontPath;     ///< label font; empty finds DejaVu Sans Bold in the usual places
    int glyphPixelSize = 64;  ///< rasterised size of label glyphs
    int roundSegments = 12;   ///< division of spheres and capsules around their axis, a multiple of 3
    AntiAliasing antiAliasing = AntiAliasing::Fxaa;  ///< how the scene's edges are smoothed
    int shadowMapSize = 1024;                        ///< texels across the sun's shadow map; 0 for blob shadows instead
    /// With FXAA, a larger window's scene is drawn with this many pixels and scaled up filtered (a phone's
    /// 1170x2532 as 760x1644); the interface keeps the window's. 0: the window's always.
    int maxScenePixels = 1'250'000;
};

class GlRenderer {
public:
    /// Builds shaders, meshes and the glyph atlas in the GL context that is current (a
    /// Window's). Null with a one-line `error` when the font is missing or unreadable or a
    /// shader does not build.
    static std::unique_ptr<GlRenderer> Create(const GlRendererOptions& options, std::string* error);
    /// Frees every GL resource; the context must still be current.
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws `frame` over the whole drawable (the viewport is `width` x `height` pixels). Order:
    /// the shadow map; then into the scene's target the clear; a backdrop with see-through parts; opaque meshes; an opaque backdrop, only
    /// where the meshes left the far plane; decals; shadows; water; translucent meshes far to
    /// near; lines, particles and labels; the scene into the window, its edges smoothed; then
    /// the interface over it all. Nothing is drawn
    /// into an empty drawable. Waits first until the GPU has finished the frame before the
    /// last, so that the CPU never runs more than two frames ahead.
    void Draw(const RenderFrame& frame, int width, int height);

    /// Switches to the look of `options` (antiAliasing, shadowMapSize, maxScenePixels; the
    /// rest stays as made), freeing or making the shadow map and the scene's target as it needs.
    /// Nothing happens when the look is the same.
    void ApplyLook(const GlRendererOptions& options);

    const RenderStats& LastStats() const;

    /// The pixels the last Draw produced, top row first; call before the window swaps.
    RgbaImage ReadPixels() const;

    /// GL errors raised since the last call, as text ("" when none): for logs and tests.
    std::string TakeGlErrors();
    /// Pictures (interface sprites, decal textures) that could not be read since the last call,
    /// one a line ("" when none).
    std::string TakeSpriteErrors();

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace tt
