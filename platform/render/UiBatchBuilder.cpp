/*
 * Turns a frame's list of interface items into one run of triangle vertices and the batches that
 * cut it into draw calls. Build walks the items in order; the shape path and the text path both
 * end in AddQuad, which appends six vertices and opens a batch only when the sprite page has to
 * change. The current item's turn is set in members before either path runs, and AddQuad reads it
 * from there. Text layouts are kept by item key and stamped with the frame number, so that Build
 * can drop those the frame did not use.
 */
#include "platform/render/UiBatchBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlyphAtlas.h"

namespace tt {

namespace {

// Stands in for a missing clip rectangle, far beyond screen coordinates, so that every vertex
// carries a clip and nothing downstream needs a second case.
constexpr float noClip = 1e9f;
constexpr float shadowBlur = 1.0f;  // mipmap levels

}  // namespace

void UiBatchBuilder::Build(const std::vector<RenderUiItem>& items, GlyphAtlas& glyphs, SpriteSource& sprites) {
    // Raised before any label is laid out: the first frame is 1, which leaves a lastUsed of 0 to
    // mean an entry that was just created.
    ++frame;
    laidOut = 0;
    vertices.clear();
    batches.clear();
    for (const RenderUiItem& item : items) {
        const float radians = item.rotation * 3.14159265f / 180.0f;
        // An unturned item gets exactly 1 and 0, because AddQuad compares exactly to leave its
        // corners untouched.
        turnCos = item.rotation == 0.0f ? 1.0f : std::cos(radians);
        turnSin = item.rotation == 0.0f ? 0.0f : std::sin(radians);
        turnCentre = item.rect.Center();
        if (item.kind == RenderUiItem::Kind::Shape) {
            AddShape(item, sprites);
        } else {
            AddText(item, glyphs);
        }
    }
    // Labels that went away take their layouts with them.
    std::erase_if(layouts, [this](const auto& entry) { return entry.second.lastUsed != frame; });
}

void UiBatchBuilder::AddQuad(Rect quad, float u0, float v0, float u1, float v1, ColorRgba color, Vec2 centre, Vec2 half,
                             float radius, float softness, UiMode mode, const Rect& clip, int page) {
    // A new batch needs two different pages: quads with pages 0, -1, 0, 1 make two batches, the
    // first three sharing page 0.
    if (batches.empty() || (page >= 0 && batches.back().spritePage >= 0 && batches.back().spritePage != page)) {
        batches.push_back({page, vertices.size(), 0});
    } else if (page >= 0) {
        // A batch opened by a quad without a page takes the page of its first sprite here.
        batches.back().spritePage = page;
    }
    const auto corner = [&](float x, float y, float u, float v) {
        UiVertex vertex;
        vertex.x = x;
        vertex.y = y;
        vertex.u = u;
        vertex.v = v;
        vertex.color = color;
        vertex.localX = x - centre.x;
        vertex.localY = y - centre.y;
        if (turnSin != 0.0f || turnCos != 1.0f) {
            const float dx = x - turnCentre.x;
            const float dy = y - turnCentre.y;
            // With y upwards a positive angle turns counter-clockwise: at 90 degrees a corner 10
            // to the right of the centre goes 10 above it.
            vertex.x = turnCentre.x + turnCos * dx - turnSin * dy;
            vertex.y = turnCentre.y + turnSin * dx + turnCos * dy;
        }
        vertex.halfWidth = half.x;
        vertex.halfHeight = half.y;
        vertex.radius = radius;
        vertex.softness = softness;
        vertex.mode = static_cast<float>(mode);
        // The clip is not turned with the item; it stays an upright screen rectangle.
        vertex.clipX0 = clip.min.x;
        vertex.clipY0 = clip.min.y;
        vertex.clipX1 = clip.max.x;
        vertex.clipY1 = clip.max.y;
        return vertex;
    };
    const UiVertex topLeft = corner(quad.min.x, quad.max.y, u0, v0);
    const UiVertex topRight = corner(quad.max.x, quad.max.y, u1, v0);
    const UiVertex bottomRight = corner(quad.max.x, quad.min.y, u1, v1);
    const UiVertex bottomLeft = corner(quad.min.x, quad.min.y, u0, v1);
    // Two counter-clockwise triangles sharing the diagonal from top left to bottom right.
    for (const UiVertex& vertex : {topLeft, bottomLeft, bottomRight, topLeft, bottomRight, topRight}) {
        vertices.push_back(vertex);
    }
    batches.back().count += 6;
}

void UiBatchBuilder::AddShape(const RenderUiItem& item, SpriteSource& sprites) {
    Rect shape = item.rect;
    // The aspect fit and the uv steps below divide by the shape's sides, so an empty rectangle has
    // to leave here.
    if (shape.IsEmpty() || item.color.a <= 0.0f) {
        return;
    }
    const SpriteRegion* region = nullptr;
    if (!item.sprite.empty()) {
        region = sprites.Find(item.sprite);
        if (region == nullptr) {
            return;  // the fault is reported once by the sprite source
        }
        if (item.isPreservingAspect && region->width > 0 && region->height > 0) {
            const float aspect = static_cast<float>(region->width) / static_cast<float>(region->height);
            const Vec2 size = shape.Size();
            // The side with room to spare gives way: in a 200 x 100 box a square picture becomes
            // 100 x 100, a 4:1 picture 200 x 50.
            const Vec2 fitted = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
            const Vec2 centre = shape.Center();
            shape = {centre - fitted * 0.5f, centre + fitted * 0.5f};
        }
    }
    const Vec2 centre = shape.Center();
    const Vec2 half = shape.Size() * 0.5f;
    // Capped at the shorter half side, beyond which the corners would overlap: a 100 x 40 shape
    // gets at most 20.
    const float radius = std::min({item.cornerRadius, half.x, half.y});
    const float softness = std::max(item.softness, 0.0f);
    // Room for the soft edge and the edge's smoothing around the shape.
    const float grow = softness * 0.5f + 1.0f;
    // Only the quad grows; `centre` and `half` still describe the shape itself, so the rounded box
    // keeps its size.
    const Rect quad{shape.min - Vec2{grow, grow}, shape.max + Vec2{grow, grow}};
    const Rect clip = item.clip.value_or(Rect{{-noClip, -noClip}, {noClip, noClip}});
    if (region == nullptr) {
        AddQuad(quad, 0, 0, 0, 0, item.color, centre, half, radius, softness, UiMode::Shape, clip, -1);
        return;
    }
    // The sprite's uv spans the shape; the grown border samples just beyond it (its repeated edge).
    const float du = (region->u1 - region->u0) / shape.Width() * grow;
    const float dv = (region->v1 - region->v0) / shape.Height() * grow;
    AddQuad(quad, region->u0 - du, region->v0 - dv, region->u1 + du, region->v1 + dv, item.color, centre, half, radius,
            softness, UiMode::Sprite, clip, region->page);
}

// The result points into the kept layouts or into `scratch`, which the next label without a key
// overwrites: use it before laying out another.
const TextBlock& UiBatchBuilder::LayoutOf(const RenderUiItem& item, float maxWidth, GlyphAtlas& glyphs) {
    if (item.key == 0) {
        ++laidOut;
        scratch = glyphs.LayoutBlock(item.text, maxWidth);
        return scratch;
    }
    Layout& layout = layouts[item.key];
    // The width comes from a division by the scale, so it is compared with a tolerance; otherwise
    // rounding alone could force a new layout.
    if (layout.lastUsed == 0 || layout.text != item.text || std::fabs(layout.maxWidth - maxWidth) > 0.01f) {
        ++laidOut;
        layout.text = item.text;
        layout.maxWidth = maxWidth;
        layout.block = glyphs.LayoutBlock(item.text, maxWidth);
    }
    // The stamp carries the entry through Build's clean-up. A label that is hidden or shrunk to
    // fit for one frame is not stamped, and is laid out again when it returns.
    layout.lastUsed = frame;
    return layout.block;
}

void UiBatchBuilder::AddText(const RenderUiItem& item, GlyphAtlas& glyphs) {
    if (item.fontSize <= 0.0f || glyphs.PixelSize() <= 0 || (item.text.empty() && !item.hasCaret)) {
        return;
    }
    float scale = item.fontSize / static_cast<float>(glyphs.PixelSize());
    // In the atlas's pixels, so that the same label at another scale (a pressed button) keeps it.
    const float maxWidth = item.isWrapping ? item.rect.Width() / scale : 0.0f;
    float fontSize = item.fontSize;
    const TextBlock* fitted = nullptr;
    if (item.isFitting && !item.isWrapping && item.rect.Width() > 0.0f) {
        const float width = glyphs.LineWidth(item.text) * scale;
        if (width > item.rect.Width()) {
            // Too long for its place: smaller, then cut (rare; laid out afresh each frame).
            const float shrink = std::max(item.rect.Width() / width, minFitShrink);
            scale *= shrink;
            fontSize *= shrink;
            ++laidOut;
            // FitLine measures in atlas pixels, hence the division by the reduced scale; the extra
            // half pixel keeps rounding from cutting text that just fits.
            scratch = glyphs.LayoutBlock(glyphs.FitLine(item.text, item.rect.Width() / scale + 0.5f), 0.0f);
            fitted = &scratch;
        }
    }
    const TextBlock& block = fitted != nullptr ? *fitted : LayoutOf(item, maxWidth, glyphs);
    const Rect& rect = item.rect;
    const float lineHeight = glyphs.LineHeight() * scale;
    const float cap = glyphs.CapHeight() * scale;
    const float lines = static_cast<float>(block.lines.size());
    float firstBaseline = 0.0f;
    switch (item.verticalAlign) {
        case TextVerticalAlign::Top:
            firstBaseline = rect.max.y - glyphs.Ascender() * scale;
            break;
        // With capitals 20 high, a line height of 30 and two lines, the baselines stand 5 above
        // and 25 below the centre, and the capitals span 25 each way.
        case TextVerticalAlign::Middle:
            // The capitals' box of all lines centred.
            firstBaseline = rect.Center().y + (cap + (lines - 1.0f) * lineHeight) * 0.5f - cap;
            break;
        case TextVerticalAlign::Bottom:
            firstBaseline = rect.min.y + glyphs.Descender() * scale + (lines - 1.0f) * lineHeight;
            break;
    }
    const auto lineStart = [&](float width) {
        switch (item.align) {
            case TextAlign::Left:
                return rect.min.x;
            case TextAlign::Right:
                return rect.max.x - width;
            case TextAlign::Center:
                break;
        }
        return rect.Center().x - width * 0.5f;
    };
    const Rect clip = item.clip.value_or(Rect{{-noClip, -noClip}, {noClip, noClip}});
    const auto addGlyphs = [&](Vec2 offset, ColorRgba color, float blur, UiMode mode) {
        for (std::size_t line = 0; line < block.lines.size(); ++line) {
            const TextBlock::Line& info = block.lines[line];
            // The block's quads already stand on their own line's baseline.
            const Vec2 origin{lineStart(info.width * scale) + offset.x, firstBaseline + offset.y};
            for (std::size_t q = info.firstQuad; q < info.firstQuad + info.quadCount; ++q) {
                const GlyphQuad& g = block.quads[q];
                const Rect quad{{origin.x + g.x0 * scale, origin.y + g.y0 * scale},
                                {origin.x + g.x1 * scale, origin.y + g.y1 * scale}};
                // The glyph quad's uv has v0 at its bottom: the top-left corner takes (u0, v1).
                // An emoji keeps its own colours: only the text's opacity applies.
                const bool isOwnColor = g.isColor && mode == UiMode::Text;
                const ColorRgba tint = isOwnColor ? ColorRgba{1.0f, 1.0f, 1.0f, color.a} : color;
                // Page -1 lets glyphs join whatever batch is open, so text does not split the
                // sprites around it.
                AddQuad(quad, g.u0, g.v1, g.u1, g.v0, tint, quad.Center(), quad.Size() * 0.5f, 0.0f, blur, mode, clip, -1);
            }
        }
    };
    // Drawn first so that the text covers it; at font size 50 it lies 2 pixels to the right and 3
    // down.
    if (item.shadowColor.a > 0.0f) {
        addGlyphs({fontSize * 0.04f, -fontSize * 0.06f}, item.shadowColor, shadowBlur, UiMode::TextShadow);
    }
    addGlyphs({0.0f, 0.0f}, item.color, 0.0f, UiMode::Text);
    if (item.hasCaret) {
        const TextBlock::Line& last = block.lines.back();
        const float x = lineStart(last.width * scale) + block.caretX * scale;
        const float baseline = firstBaseline - lineHeight * (lines - 1.0f);
        const float width = std::max(2.0f, fontSize * 0.07f);
        // The caret starts half its width after the text. At font size 50 it is 3.5 pixels wide;
        // below about 29 the minimum of 2 holds.
        const Rect caret{{x + width * 0.5f, baseline - glyphs.Descender() * scale * 0.5f},
                         {x + width * 1.5f, baseline + cap * 1.15f}};
        AddQuad(caret, 0, 0, 0, 0, item.caretColor, caret.Center(), caret.Size() * 0.5f, width * 0.5f, 0.0f, UiMode::Shape,
                clip, -1);
    }
}

}  // namespace tt
