// Blended geometry built on the CPU each frame and sent in one upload: blob shadows on the
// ground, then (above the water and translucent meshes) foam on the water, line ribbons,
// particles and labels.
#pragma once

#include <string>
#include <vector>

#include "platform/render/BlobShadows.h"
#include "platform/render/GlGlyphTexture.h"
#include "platform/render/GlSceneUniforms.h"
#include "platform/render/OverlayBuilder.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"
#include "platform/render/WaterFoam.h"

namespace tt {

class GlOverlayPass {
public:
    /// Builds its program and buffer in the current context; false with a one-line `error`.
    bool Create(std::string* error);
    /// Frees its GL objects; the context must still be current.
    ~GlOverlayPass();

    /// Builds and sends the frame's overlay, with blob shadows unless `hasShadowMap` (the sun's
    /// map shades the ground then); labels take their glyphs from `glyphs`, which is left bound.
    void Prepare(const RenderFrame& frame, bool hasShadowMap, GlGlyphTexture& glyphs);
    /// The shadows, pulled forward in depth onto their surfaces; leaves culling off.
    void DrawGround(const RenderFrame& frame, const Mat4& viewProjection, GlGlyphTexture& glyphs, RenderStats& stats);
    /// Lines, particles and labels.
    void DrawTop(RenderStats& stats);

private:
    void DrawLayer(OverlayLayer layer, RenderStats& stats);

    unsigned int program = 0;
    SceneUniforms scene;
    int uMode = -1, uSoftness = -1, uFogFadesAlpha = -1, uAtlas = -1, uAtlasRows = -1, uTime = -1;
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0;

    // Reused every frame to spare allocations.
    OverlayBuilder overlay;
    std::vector<BlobShadow> shadows;
    std::vector<FoamRing> foam;
    std::vector<Particle> particles;
};

}  // namespace tt
