// Builds the frame's flat, blended geometry on the CPU: blob shadows, line ribbons and dots,
// particle quads and label glyphs, all as triangles of one vertex format, grouped into
// batches that share a fragment mode. The GL side uploads it once and draws the batches.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/Vec3.h"
#include "platform/render/BlobShadows.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/WaterFoam.h"

namespace tt {

class GlyphAtlas;

struct OverlayVertex {
    Vec3 position;
    float u = 0.0f;
    float v = 0.0f;
    ColorRgba color;
};

enum class OverlayMode {
    Flat,        ///< the vertex colour
    Text,        ///< the colour times the glyph atlas's coverage
    Disc,        ///< the colour inside a round disc over the quad's 0..1 uv, edge blurred by softness
    Foam,        ///< a frothy band from softness (a fraction of the radius) out to the disc's edge
    TextShadow,  ///< the colour over the glyphs' shape, colour pictures included
};

enum class OverlayLayer {
    Ground,  ///< drawn right after opaque meshes (shadows)
    Top,     ///< drawn after water and translucent meshes
};

struct OverlayBatch {
    OverlayLayer layer = OverlayLayer::Top;
    OverlayMode mode = OverlayMode::Flat;
    float softness = 0.0f;          ///< Disc: fraction of the radius that fades
    bool isFogFadingAlpha = false;  ///< fog thins it out instead of tinting it (shadows)
    std::size_t first = 0;          ///< first vertex
    std::size_t count = 0;          ///< vertices, three per triangle
};

/// The viewer, for faces that turn towards it.
struct OverlayView {
    Vec3 position;
    Vec3 right;
    Vec3 up;
};

class OverlayBuilder {
public:
    void Clear();

    void AddShadows(const std::vector<BlobShadow>& shadows);
    /// Flat bands on the water, drawn over it (so the waves never hide them).
    void AddFoam(const std::vector<FoamRing>& rings);
    /// A ribbon of `line.width` turned to face the viewer, or round dots of that diameter two
    /// widths apart (from the first point on) when the line is dotted.
    void AddLine(const RenderLine& line, const OverlayView& view);
    /// Round soft droplets, then spinning squares: at most a batch of each.
    void AddParticles(const std::vector<Particle>& particles, const OverlayView& view);
    /// The young bursts' shock rings (flat bands growing out over their origin's level for
    /// `ringSeconds`; after the water's foam they share its batch), then their flashes (soft
    /// discs turned to the viewer, swelling and fading).
    void AddBurstLights(const std::vector<RenderParticles>& bursts, const OverlayView& view);
    /// Glyph quads of the label, its capitals `label.height` tall, centred on its position,
    /// laid along the rotation's right and up.
    void AddLabel(const RenderLabel& label, GlyphAtlas& atlas);

    const std::vector<OverlayVertex>& Vertices() const { return vertices; }
    const std::vector<OverlayBatch>& Batches() const { return batches; }

private:
    void Use(OverlayLayer layer, OverlayMode mode, float softness, bool isFogFadingAlpha);
    /// Corners in order around the quad, with the uv rectangle (u0, v0) at `a` to (u1, v1) at `c`.
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, ColorRgba color, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

    std::vector<OverlayVertex> vertices;
    std::vector<OverlayBatch> batches;
    std::vector<FoamRing> rings;  // the bursts' rings of the frame, kept to spare allocations
};

}  // namespace tt
