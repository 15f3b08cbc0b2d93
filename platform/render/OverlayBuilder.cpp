/*
 * Turns the frame's shadows, foam, lines, particles, burst lights and labels into one growing
 * vertex list, with batches that mark which run of it is drawn in which way. Each Add method first
 * calls Use to open or continue a batch, then AddQuad, which appends six vertices and adds them to
 * the last batch's count. Quads stay in the order they were added, so the order of the Add calls
 * decides both what blends over what and how many batches result. Clear must come before each new
 * frame's calls, or the previous geometry stays in the lists.
 */
#include "platform/render/OverlayBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlyphAtlas.h"

namespace tt {

namespace {

constexpr float dotSoftness = 0.2f;
constexpr float dropletSoftness = 0.35f;      // crisp enough to read as drops, not as glows
constexpr std::size_t maxDotsPerLine = 4096;  // a runaway line must not stall the frame

}  // namespace

void OverlayBuilder::Clear() {
    // The vectors keep their capacity, so later frames seldom need to allocate.
    vertices.clear();
    batches.clear();
}

// Must run before AddQuad, which writes to the last batch. Callers leave early or wait for a first
// item before calling it, so that no empty batch is opened.
void OverlayBuilder::Use(OverlayLayer layer, OverlayMode mode, float softness, bool isFogFadingAlpha) {
    if (!batches.empty()) {
        OverlayBatch& last = batches.back();
        // Only the last batch can be continued: joining an earlier one would break its contiguous
        // vertex range and change the blending order. Softness is compared exactly, which works
        // because the callers pass constants.
        if (last.layer == layer && last.mode == mode && last.softness == softness &&
            last.isFogFadingAlpha == isFogFadingAlpha && last.first + last.count == vertices.size()) {
            return;
        }
    }
    batches.push_back({layer, mode, softness, isFogFadingAlpha, vertices.size(), 0});
}

void OverlayBuilder::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, ColorRgba color, float u0, float v0, float u1, float v1) {
    const OverlayVertex va{a, u0, v0, color};
    const OverlayVertex vb{b, u1, v0, color};
    const OverlayVertex vc{c, u1, v1, color};
    const OverlayVertex vd{d, u0, v1, color};
    // Two triangles, a-b-c and a-c-d, with the shared corners repeated because there is no index
    // list.
    for (const OverlayVertex& vertex : {va, vb, vc, va, vc, vd}) {
        vertices.push_back(vertex);
    }
    batches.back().count += 6;
}

void OverlayBuilder::AddShadows(const std::vector<BlobShadow>& shadows) {
    if (shadows.empty()) {
        return;
    }
    // Softness 1 fades the disc over its whole radius, and the quad reaches one radius each way so
    // that the disc just fits.
    Use(OverlayLayer::Ground, OverlayMode::Disc, 1.0f, true);
    for (const BlobShadow& shadow : shadows) {
        const Vec3 x{shadow.radius, 0.0f, 0.0f};
        const Vec3 z{0.0f, 0.0f, shadow.radius};
        const Vec3 c = shadow.centre;
        AddQuad(c - x - z, c + x - z, c + x + z, c - x + z, {0.0f, 0.0f, 0.0f, shadow.opacity});
    }
}

void OverlayBuilder::AddFoam(const std::vector<FoamRing>& rings) {
    if (rings.empty()) {
        return;
    }
    // In Foam mode the softness slot carries the band's inner edge, not a blur.
    Use(OverlayLayer::Top, OverlayMode::Foam, foamInnerFraction, false);
    for (const FoamRing& ring : rings) {
        const Vec3 x{ring.radius, 0.0f, 0.0f};
        const Vec3 z{0.0f, 0.0f, ring.radius};
        const Vec3 c = ring.centre;
        AddQuad(c - x - z, c + x - z, c + x + z, c - x + z, {1.0f, 1.0f, 1.0f, ring.opacity});
    }
}

void OverlayBuilder::AddLine(const RenderLine& line, const OverlayView& view) {
    const std::vector<Vec3>& points = line.points;
    if (points.empty() || line.width <= 0.0f) {
        return;
    }
    const float half = line.width * 0.5f;
    if (line.isDotted) {
        Use(OverlayLayer::Top, OverlayMode::Disc, dotSoftness, false);
        const float spacing = line.width * 2.0f;
        const Vec3 r = view.right * half;
        const Vec3 u = view.up * half;
        // Carried from segment to segment so that the spacing runs on around corners. With width
        // 0.1 the spacing is 0.2: a first segment 0.5 long gets dots at 0, 0.2 and 0.4, and the
        // next segment starts its dots at 0.1.
        float untilNext = 0.0f;  // distance along the line to the next dot
        std::size_t dots = 0;
        const auto addDot = [&](Vec3 p) {
            AddQuad(p - r - u, p + r - u, p + r + u, p - r + u, line.color);
            ++dots;
        };
        // The loop below needs a segment, so a lone point gets its dot here.
        if (points.size() == 1) {
            addDot(points[0]);
        }
        for (std::size_t i = 0; i + 1 < points.size() && dots < maxDotsPerLine; ++i) {
            const Vec3 segment = points[i + 1] - points[i];
            const float length = segment.Magnitude();
            float at = untilNext;
            while (at <= length && dots < maxDotsPerLine) {
                // A segment between two equal points has length 0 and would divide by zero.
                addDot(length > 0.0f ? points[i] + segment * (at / length) : points[i]);
                at += spacing;
            }
            // A segment shorter than the remaining distance gets no dot and only reduces that
            // distance.
            untilNext = at - length;
        }
        return;
    }
    if (points.size() < 2) {
        return;
    }
    Use(OverlayLayer::Top, OverlayMode::Flat, 0.0f, false);
    // The ribbon's side at each point is across both the line and the view.
    std::vector<Vec3> sides(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The direction runs from the previous point to the next, with the ends using themselves
        // for the missing neighbour. At a corner this averages the two segments, and as both quads
        // there use the same side, the ribbon has no gap.
        const Vec3 tangent = (points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1]).Normalized();
        Vec3 side = Cross(tangent, (view.position - points[i]).Normalized()).Normalized();
        // Also reached when the neighbouring points coincide and give no direction.
        if (side.SqrMagnitude() == 0.0f) {
            side = view.right;  // seen end-on
        }
        sides[i] = side * half;
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        AddQuad(points[i] - sides[i], points[i] + sides[i], points[i + 1] + sides[i + 1], points[i + 1] - sides[i + 1],
                line.color);
    }
}

void OverlayBuilder::AddParticles(const std::vector<Particle>& particles, const OverlayView& view) {
    // Round droplets, then square pieces: at most two batches however many bursts.
    for (const bool isRound : {true, false}) {
        bool isStarted = false;
        for (const Particle& particle : particles) {
            if (particle.isRound != isRound) {
                continue;
            }
            // The batch is opened at the first particle of the shape, so a shape that does not
            // occur leaves none behind.
            if (!isStarted) {
                Use(OverlayLayer::Top, isRound ? OverlayMode::Disc : OverlayMode::Flat, isRound ? dropletSoftness : 0.0f,
                    false);
                isStarted = true;
            }
            const float half = particle.size * 0.5f;
            const float c = std::cos(particle.spin) * half;
            const float s = std::sin(particle.spin) * half;
            // The viewer's right and up turned by the spin: a and b stay at right angles and half
            // a side long, so the square tumbles in the plane facing the viewer.
            const Vec3 a = view.right * c + view.up * s;
            const Vec3 b = view.up * c - view.right * s;
            const Vec3 p = particle.position;
            AddQuad(p - a - b, p + a - b, p + a + b, p - a + b, particle.color);
        }
    }
}

void OverlayBuilder::AddBurstLights(const std::vector<RenderParticles>& bursts, const OverlayView& view) {
    constexpr float flashSeconds = 0.25f;
    // Rings first: right after the water's own foam they join its batch.
    rings.clear();
    for (const RenderParticles& burst : bursts) {
        if (burst.ringSize > 0.0f && burst.ringSeconds > 0.0f && burst.age >= 0.0f && burst.age < burst.ringSeconds) {
            // Halfway through, k is 0.5: the ring has reached 0.75 of its final radius and its
            // opacity is 0.5.
            const float k = burst.age / burst.ringSeconds;
            // Fast at first, easing out: a shock wave.
            rings.push_back({burst.origin, burst.ringSize * (1.0f - (1.0f - k) * (1.0f - k)), 1.0f - k});
        }
    }
    AddFoam(rings);
    bool hasFlash = false;
    for (const RenderParticles& burst : bursts) {
        if (burst.flashSize <= 0.0f || burst.age < 0.0f || burst.age >= flashSeconds) {
            continue;
        }
        if (!hasFlash) {
            Use(OverlayLayer::Top, OverlayMode::Disc, 1.0f, false);
            hasFlash = true;
        }
        const float k = burst.age / flashSeconds;
        // The flash grows from half of flashSize across to twice it. At k = 0.5 it measures 1.25
        // times flashSize, and the line below leaves it 0.75 of its alpha.
        const float half = 0.5f * burst.flashSize * (0.5f + 1.5f * k);
        const Vec3 r = view.right * half;
        const Vec3 u = view.up * half;
        const Vec3 p = burst.origin;
        ColorRgba color = burst.flashColor;
        color.a *= 1.0f - k * k;
        AddQuad(p - r - u, p + r - u, p + r + u, p - r + u, color);
    }
}

void OverlayBuilder::AddLabel(const RenderLabel& label, GlyphAtlas& atlas) {
    if (label.text.empty() || label.height <= 0.0f || atlas.CapHeight() <= 0.0f) {
        return;
    }
    // World units per atlas unit: a height of 0.5 with capitals 50 units tall gives 0.01.
    float scale = label.height / atlas.CapHeight();
    std::string text = label.text;
    if (label.maxWidth > 0.0f) {
        const float width = atlas.LineWidth(text) * scale;
        if (width > label.maxWidth) {
            // Shrinks no further than minFitShrink; what is still too wide is left to FitLine to
            // cut.
            scale *= std::max(label.maxWidth / width, minFitShrink);
            // FitLine takes its limit in atlas units, hence the division by the new scale. The
            // extra half unit keeps rounding from cutting a text that was shrunk to fit exactly:
            // 250 units at 0.01 with maxWidth 2 shrink to 0.008, and the limit is 250.5.
            text = atlas.FitLine(text, label.maxWidth / scale + 0.5f);
        }
    }
    const TextLayout layout = atlas.Layout(text);
    // A text can lay out to no glyphs at all, and leaving before Use avoids an empty batch.
    if (layout.quads.empty()) {
        return;
    }
    Use(OverlayLayer::Top, label.isShadow ? OverlayMode::TextShadow : OverlayMode::Text, 0.0f, false);
    // Scaling the two axes once lets the glyph corners below stay in atlas units.
    const Vec3 right = label.rotation.Right() * scale;
    const Vec3 up = label.rotation.Up() * scale;
    const Vec3 p = label.position;
    for (const GlyphQuad& q : layout.quads) {
        // An emoji keeps its own colours: only the label's opacity applies.
        AddQuad(p + right * q.x0 + up * q.y0, p + right * q.x1 + up * q.y0, p + right * q.x1 + up * q.y1,
                p + right * q.x0 + up * q.y1,
                q.isColor && !label.isShadow ? ColorRgba{1.0f, 1.0f, 1.0f, label.color.a} : label.color, q.u0, q.v0, q.u1,
                q.v1);
    }
}

}  // namespace tt
