// Builds the interface's geometry on the CPU: every shape, sprite, text and caret of a frame
// as quads of one vertex format, in drawing order, grouped into batches that share a sprite
// page (most frames: one batch, one draw call). A label's layout is kept from frame to frame
// and made again only when its text, size or wrapping width changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/SpriteAtlas.h"

namespace tt {

enum class UiMode { Shape = 0, Text = 1, Sprite = 2, TextShadow = 3 };

struct UiVertex {
    float x = 0, y = 0;  ///< screen pixels from the bottom-left
    float u = 0, v = 0;
    ColorRgba color;
    /// The fragment's place from the shape's centre and the shape's half size, in pixels:
    /// the rounded box is cut from these.
    float localX = 0, localY = 0, halfWidth = 0, halfHeight = 0;
    float radius = 0;
    float softness = 0;  ///< shapes: blurred edge in pixels; texts: how much blurrier the glyphs are
    float mode = 0;      ///< a UiMode
    float clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

struct UiBatch {
    int spritePage = -1;  ///< -1: no sprite in it
    std::size_t first = 0;
    std::size_t count = 0;
};

class UiBatchBuilder {
public:
    void Build(const std::vector<RenderUiItem>& items, GlyphAtlas& glyphs, SpriteSource& sprites);

    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<UiBatch>& Batches() const { return batches; }
    /// Labels laid out by the last Build (the rest came from earlier frames).
    int LaidOutCount() const { return laidOut; }

private:
    struct Layout {
        std::string text;
        float maxWidth = 0.0f;
        TextBlock block;
        std::uint64_t lastUsed = 0;
    };

    void AddShape(const RenderUiItem& item, SpriteSource& sprites);
    void AddText(const RenderUiItem& item, GlyphAtlas& glyphs);
    const TextBlock& LayoutOf(const RenderUiItem& item, float maxWidth, GlyphAtlas& glyphs);
    /// A quad from (x0, y0) to (x1, y1) with uv (u0, v0) at the top-left to (u1, v1) at the
    /// bottom-right, and the rounded box around `centre` of half size `half`.
    void AddQuad(Rect quad, float u0, float v0, float u1, float v1, ColorRgba color, Vec2 centre, Vec2 half, float radius,
                 float softness, UiMode mode, const Rect& clip, int page);

    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    /// The current item's turn: corners are turned about `turnCentre` after the shape's own
    /// coordinates are taken, so rounded corners and sprites turn with it.
    float turnCos = 1.0f;
    float turnSin = 0.0f;
    Vec2 turnCentre;
    std::unordered_map<std::uintptr_t, Layout> layouts;
    TextBlock scratch;  // the layout of a label without a key
    std::uint64_t frame = 0;
    int laidOut = 0;
};

}  // namespace tt
