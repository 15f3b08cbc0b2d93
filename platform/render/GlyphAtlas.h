// Label text: glyphs of one font rasterised by a FontFace (FreeType, or stb_truetype in the
// browser), with what the font lacks (emoji above all) drawn by a FallbackFace, in one
// premultiplied RGBA atlas, and the layout of a string as textured quads. Glyphs are added as
// strings need them; the renderer uploads the atlas again when it has changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tt {

/// One glyph's quad in pixels around the text's centre (y up), and its atlas rectangle
/// (u right, v down the atlas rows).
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool isColor = false;  ///< a colour picture (an emoji): drawn in its own colours, not tinted
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float width = 0.0f;   ///< widest line's ink, pixels
    float height = 0.0f;  ///< first line's capital top to the last line's baseline, pixels
};

/// A laid-out block of text for a rectangle: quads in pixels with x from their line's start and
/// y up from the first line's baseline (lines go down by the line height); aligning the lines
/// in a rectangle is the caller's.
struct TextBlock {
    struct Line {
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
        float width = 0.0f;  ///< the pen's advance over the line, trailing spaces left out
    };
    std::vector<GlyphQuad> quads;
    std::vector<Line> lines;  ///< at least one
    float caretX = 0.0f;      ///< where the pen ends on the last line
};

/// A line fitted to a width shrinks to this share of its size at most; past that it is cut.
constexpr float minFitShrink = 0.7f;

/// The bold DejaVu Sans from the usual font folders; empty, with `error` naming the places
/// looked in, when none is there.
std::string FindDefaultFont(std::string* error);

class GlyphAtlas {
public:
    /// Opens `fontPath` at `pixelSize` pixels per em; null with a one-line `error` naming the
    /// file and the fault when FreeType cannot use it.
    static std::unique_ptr<GlyphAtlas> Create(const std::string& fontPath, int pixelSize, std::string* error);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Lays out UTF-8 `text` (lines split at '\n', each centred), centred on the origin.
    /// Emoji, and characters the font lacks, come from the fallback whole (one picture for a
    /// sequence it holds); what no source has draws as a replacement.
    /// Glyphs that no longer fit in the atlas are left out of the quads.
    TextLayout Layout(const std::string& text);
    /// Lays out UTF-8 `text` in lines split at '\n' and, when `maxWidth` is above 0, broken at
    /// spaces (inside a word too long for a line) to stay within `maxWidth` pixels.
    /// Zero-width characters take no room and draw nothing.
    TextBlock LayoutBlock(const std::string& text, float maxWidth);

    /// The pen's advance over one line of `text`, pixels.
    float LineWidth(const std::string& text);
    /// `text` as it fits on one line of `maxWidth` pixels: whole when it fits, else cut between
    /// characters (as a person sees them) and ended with an ellipsis.
    std::string FitLine(const std::string& text, float maxWidth);

    /// Height of a capital letter in pixels: the unit that labels are sized by.
    float CapHeight() const;
    int PixelSize() const;     ///< pixels per em, as rasterised
    float LineHeight() const;  ///< baseline to baseline, pixels
    float Ascender() const;    ///< above the baseline, pixels
    float Descender() const;   ///< below the baseline (positive), pixels
    int Size() const;          ///< glyphs' u and v are taken over Size() x Size() texels
    /// The rows the atlas holds so far (a power of two, at most Size()): its texture is
    /// Size() x Rows(), and a glyph's v is sampled at v * Size() / Rows().
    int Rows() const;
    /// Premultiplied RGBA, Rows() rows of Size(): the font's glyphs white with their coverage,
    /// colour pictures in their colours.
    const std::vector<std::uint8_t>& Pixels() const;
    bool HasFallback() const;                         ///< whether what the font lacks has a second source
    bool IsChanged() const;                           ///< glyphs were added since the last MarkUploaded()
    void MarkUploaded();

private:
    struct Impl;
    explicit GlyphAtlas(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace tt
