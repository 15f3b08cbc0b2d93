// GlyphAtlas for the browser build, which has no FreeType: stb_truetype (libstb-dev)
// rasterises the glyphs of the font packed into the build; the atlas and layout are the
// desktop's.
#include "platform/render/GlyphAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace tt {

namespace {

constexpr int atlasSize = 1024;
constexpr int padding = 4;  // keeps neighbours apart in the smaller mipmap levels
// Where the build packs the font: the first place the desktop looks too.
constexpr const char* packedFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// Next code point of UTF-8 `text` from `i`; malformed bytes give U+FFFD and move on by one.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    // A sequence's first byte tells its length and supplies the top bits; each following byte adds
    // six more. For the bytes E2 82 AC the code goes 0x2, then 0x82, then 0x20AC, and `i` moves on
    // by three.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // Tested before any continuation byte is read, so a sequence cut off by the end of the text
    // gives U+FFFD instead of a read past it.
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        // Only the first byte is stepped over, so the byte that broke the sequence is decoded
        // afresh: C3 41 gives U+FFFD and then 'A'.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return code;
}

}  // namespace

std::string FindDefaultFont(std::string* error) {
    // Opening the file is only a test that it exists; the path is returned and an empty string
    // means there is no font.
    if (std::FILE* file = std::fopen(packedFont, "rb")) {
        std::fclose(file);
        return packedFont;
    }
    if (error != nullptr) {
        *error = std::string("the build holds no font at ") + packedFont;
    }
    return {};
}

struct GlyphAtlas::Impl {
    struct Glyph {
        // False for a glyph with nothing to draw or no room left; its advance may still count.
        bool isInAtlas = false;
        float left = 0, top = 0, width = 0, height = 0;  // pixels from the pen, y up
        // Atlas coordinates from 0 to 1; v0 belongs to the bitmap's top row and v1 to the edge
        // below its last.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    // `font` points into these bytes instead of copying them, so they must stay unchanged for as
    // long as it is used.
    std::vector<unsigned char> fontData;
    stbtt_fontinfo font{};
    float scale = 1.0f;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(atlasSize) * atlasSize, 0);
    std::unordered_map<char32_t, Glyph> glyphs;
    // Glyphs are packed in rows: shelfX and shelfY are the top left corner of the next glyph,
    // shelfHeight the tallest glyph in the current row.
    int shelfX = padding, shelfY = padding, shelfHeight = 0;
    float capHeight = 0.0f;
    float lineHeight = 0.0f;
    // Starts true, so a new atlas asks for its first upload.
    bool isChanged = true;

    // Rasterises a glyph on first use and answers from the map afterwards. Failures are cached
    // too, so a glyph that found no room is not tried again. The reference stays valid while more
    // glyphs are added, since an unordered_map does not move its elements.
    const Glyph& Get(char32_t code) {
        const auto found = glyphs.find(code);
        if (found != glyphs.end()) {
            return found->second;
        }
        Glyph glyph;
        // Index 0 means the font lacks the character, which is then stored without picture or
        // advance. A space goes on regardless, because its advance is what matters.
        if (stbtt_FindGlyphIndex(&font, static_cast<int>(code)) != 0 || code == U' ') {
            int advance = 0;
            int bearing = 0;
            stbtt_GetCodepointHMetrics(&font, static_cast<int>(code), &advance, &bearing);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // The box is in whole pixels around the pen with y pointing down, so its top edge is
            // negated below: y0 = -30 becomes top = 30.
            stbtt_GetCodepointBitmapBox(&font, static_cast<int>(code), scale, scale, &x0, &y0, &x1, &y1);
            glyph.advance = static_cast<float>(advance) * scale;
            glyph.left = static_cast<float>(x0);
            glyph.top = static_cast<float>(-y0);
            const int w = x1 - x0;
            const int h = y1 - y0;
            glyph.width = static_cast<float>(std::max(w, 0));
            glyph.height = static_cast<float>(std::max(h, 0));
            if (w > 0 && h > 0 && Place(w, h, glyph)) {
                // Place hands back only texture coordinates; multiplying by the atlas size and
                // rounding recovers the pixel, for example 4/1024 back to 4.
                const std::size_t x = static_cast<std::size_t>(std::lround(glyph.u0 * atlasSize));
                const std::size_t y = static_cast<std::size_t>(std::lround(glyph.v0 * atlasSize));
                // Draws straight into the atlas; the row stride is the atlas width, not the
                // glyph's.
                stbtt_MakeCodepointBitmap(&font, pixels.data() + y * atlasSize + x, w, h, atlasSize, scale, scale,
                                          static_cast<int>(code));
                glyph.isInAtlas = true;
                isChanged = true;
            }
        }
        return glyphs.emplace(code, glyph).first->second;
    }

    /// Finds room on the shelves; false when the atlas is full.
    bool Place(int w, int h, Glyph& glyph) {
        // Starts a new row below the tallest glyph of this one. At shelfX = 990 a glyph 40 wide
        // would need 990 + 40 + 4 = 1034 pixels, so it goes to x = 4 in the next row.
        if (shelfX + w + padding > atlasSize) {
            shelfX = padding;
            shelfY += shelfHeight + padding;
            shelfHeight = 0;
        }
        // Nothing is reserved on failure, so a smaller glyph may still fit later.
        if (shelfY + h + padding > atlasSize || w + 2 * padding > atlasSize) {
            return false;
        }
        // Hides the member of the same name: this one turns atlas pixels into texture coordinates,
        // not font units into pixels.
        const float scale = 1.0f / atlasSize;
        glyph.u0 = static_cast<float>(shelfX) * scale;
        glyph.v0 = static_cast<float>(shelfY) * scale;
        glyph.u1 = static_cast<float>(shelfX + w) * scale;
        glyph.v1 = static_cast<float>(shelfY + h) * scale;
        shelfX += w + padding;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }
};

GlyphAtlas::GlyphAtlas(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
GlyphAtlas::~GlyphAtlas() = default;

std::unique_ptr<GlyphAtlas> GlyphAtlas::Create(const std::string& fontPath, int pixelSize, std::string* error) {
    auto impl = std::make_unique<Impl>();
    const auto fail = [&](const std::string& message) {
        if (error != nullptr) {
            *error = message;
        }
        return nullptr;
    };
    std::ifstream in(fontPath, std::ios::binary);
    if (!in) {
        return fail("cannot load font " + fontPath + ": cannot open the file");
    }
    impl->fontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Takes the first font when the file is a collection; a negative offset means none was found.
    const int offset = stbtt_GetFontOffsetForIndex(impl->fontData.data(), 0);
    if (offset < 0 || stbtt_InitFont(&impl->font, impl->fontData.data(), offset) == 0) {
        return fail("cannot load font " + fontPath + ": not a TrueType font");
    }
    // pixelSize is the size of the em square, not the height from ascent to descent.
    impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->font, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl->font, &ascent, &descent, &lineGap);
    // The descent is negative below the baseline, so subtracting it adds its depth: (1900 + 480 +
    // 0) * 0.02 = 47.6, rounded to 48.
    impl->lineHeight = std::round(static_cast<float>(ascent - descent + lineGap) * impl->scale);
    // The top of a flat capital above the baseline serves as the cap height; without a picture of
    // it, 0.7 of the pixel size stands in.
    const Impl::Glyph& capital = impl->Get(U'H');
    impl->capHeight = capital.isInAtlas ? capital.top : 0.7f * static_cast<float>(pixelSize);
    // Printable ASCII up front: most labels need nothing else.
    for (char32_t code = 32; code < 127; ++code) {
        impl->Get(code);
    }
    return std::unique_ptr<GlyphAtlas>(new GlyphAtlas(std::move(impl)));
}

// Places the quads line by line from a pen at the origin, then centres each line across and the
// whole block up and down. Get may add glyphs on the way, so IsChanged has to be looked at after
// the layout and before its quads are drawn.
TextLayout GlyphAtlas::Layout(const std::string& text) {
    TextLayout layout;
    std::vector<std::size_t> lineStarts{0};  // index of each line's first quad
    std::vector<std::pair<float, float>> lineInk;  // min x, max x
    float penX = 0.0f;
    float baseline = 0.0f;
    float inkMin = 0.0f, inkMax = 0.0f;
    bool hasInk = false;
    char32_t previous = 0;
    // Adds an entry for an empty line too, which keeps lineInk in step with lineStarts.
    const auto endLine = [&] {
        lineInk.emplace_back(hasInk ? inkMin : 0.0f, hasInk ? inkMax : 0.0f);
        hasInk = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = NextCodePoint(text, i);
        if (code == U'\n') {
            endLine();
            lineStarts.push_back(layout.quads.size());
            penX = 0.0f;
            baseline -= impl->lineHeight;
            // No kerning is applied across a line break.
            previous = 0;
            continue;
        }
        if (previous != 0) {
            penX += static_cast<float>(stbtt_GetCodepointKernAdvance(&impl->font, static_cast<int>(previous),
                                                                     static_cast<int>(code))) *
                    impl->scale;
        }
        previous = code;
        const Impl::Glyph& glyph = impl->Get(code);
        if (glyph.isInAtlas) {
            GlyphQuad quad;
            quad.x0 = penX + glyph.left;
            quad.x1 = quad.x0 + glyph.width;
            quad.y1 = baseline + glyph.top;
            quad.y0 = quad.y1 - glyph.height;
            quad.u0 = glyph.u0;
            quad.u1 = glyph.u1;
            quad.v0 = glyph.v1;  // the quad's bottom samples the glyph's last row
            quad.v1 = glyph.v0;
            inkMin = hasInk ? std::min(inkMin, quad.x0) : quad.x0;
            inkMax = hasInk ? std::max(inkMax, quad.x1) : quad.x1;
            hasInk = true;
            layout.quads.push_back(quad);
        }
        // The pen moves on even without a quad, which is how spaces take up room.
        penX += glyph.advance;
    }
    endLine();
    // A closing entry, so that the last line's quads also end at lineStarts[line + 1].
    lineStarts.push_back(layout.quads.size());

    // The baseline is now that of the last line, zero or below. With capHeight 35 and one break of
    // 48 the height is 83 and shiftY is 48 - 41.5 = 6.5, which puts the block between -41.5 and
    // 41.5.
    layout.height = impl->capHeight - baseline;
    const float shiftY = -baseline - layout.height * 0.5f;  // block centre to the origin
    for (std::size_t line = 0; line + 1 < lineStarts.size(); ++line) {
        const auto [minX, maxX] = lineInk[line];
        layout.width = std::max(layout.width, maxX - minX);
        // Centres the visible ink, not the advances: ink from -2 to 98 moves by -48 to lie between
        // -50 and 50.
        const float shiftX = -(minX + maxX) * 0.5f;
        for (std::size_t q = lineStarts[line]; q < lineStarts[line + 1]; ++q) {
            GlyphQuad& quad = layout.quads[q];
            quad.x0 += shiftX;
            quad.x1 += shiftX;
            quad.y0 += shiftY;
            quad.y1 += shiftY;
        }
    }
    return layout;
}

float GlyphAtlas::CapHeight() const { return impl->capHeight; }
int GlyphAtlas::Size() const { return atlasSize; }
const std::vector<std::uint8_t>& GlyphAtlas::Pixels() const { return impl->pixels; }
bool GlyphAtlas::IsChanged() const { return impl->isChanged; }
// To be called once Pixels has been copied to the texture; the next glyph drawn into the atlas
// sets the flag again.
void GlyphAtlas::MarkUploaded() { impl->isChanged = false; }

}  // namespace tt
