// FontFace for the browser build, which has no FreeType: stb_truetype (libstb-dev) on the
// font file packed into the build.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/FontFace.h"

namespace tt {

struct FontFace::Impl {
    // The whole font file. stb_truetype reads it in place and `font` points into it, so it must
    // not change or move while the font is in use.
    std::vector<unsigned char> data;
    stbtt_fontinfo font{};
    float scale = 1.0f;
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    float descender = 0.0f;
    // Coverage of the latest glyph, one byte a pixel; each Render overwrites it.
    std::vector<unsigned char> rendered;
};

FontFace::FontFace(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int pixelSize, std::string* error) {
    auto impl = std::make_unique<Impl>();
    // Every failure leaves through here: the message is written only if the caller gave a place
    // for it, and Open returns null.
    const auto fail = [&](const std::string& message) {
        if (error != nullptr) {
            *error = message;
        }
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail("cannot load font " + path + ": cannot open the file");
    }
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file has no header to look at, so it goes straight to the failure below.
    const int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&impl->font, impl->data.data(), offset) == 0) {
        return fail("cannot load font " + path + ": not a TrueType font");
    }
    // Pixels per em, as FreeType's pixel size.
    impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->font, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl->font, &ascent, &descent, &lineGap);
    impl->ascender = std::round(static_cast<float>(ascent) * impl->scale);
    // stb_truetype counts descent as negative below the baseline; the sign is flipped to give a
    // distance. Ascent 1900, descent -500, no gap and scale 0.02 give 38, 10 and a line height of
    // 48.
    impl->descender = std::round(static_cast<float>(-descent) * impl->scale);
    impl->lineHeight = std::round(static_cast<float>(ascent - descent + lineGap) * impl->scale);
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

float FontFace::LineHeight() const { return impl->lineHeight; }
float FontFace::Ascender() const { return impl->ascender; }
float FontFace::Descender() const { return impl->descender; }

unsigned FontFace::GlyphIndex(char32_t code) const {
    // Gives 0 when the font has no glyph for the character.
    return static_cast<unsigned>(stbtt_FindGlyphIndex(&impl->font, static_cast<int>(code)));
}

float FontFace::Kerning(unsigned left, unsigned right) const {
    // Glyph 0 stands for a missing character, so it is not kerned.
    if (left == 0 || right == 0) {
        return 0.0f;
    }
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl->font, static_cast<int>(left), static_cast<int>(right))) *
           impl->scale;
}

bool FontFace::Render(char32_t code, Bitmap& bitmap) {
    const int glyph = stbtt_FindGlyphIndex(&impl->font, static_cast<int>(code));
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&impl->font, glyph, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box has y pointing down from the baseline: y0 = -12 and y1 = 3 give a top of 12 and a
    // height of 15.
    stbtt_GetGlyphBitmapBox(&impl->font, glyph, impl->scale, impl->scale, &x0, &y0, &x1, &y1);
    bitmap.advance = std::round(static_cast<float>(advance) * impl->scale);
    bitmap.left = static_cast<float>(x0);
    bitmap.top = static_cast<float>(-y0);
    bitmap.width = std::max(0, x1 - x0);
    bitmap.height = std::max(0, y1 - y0);
    bitmap.pitch = bitmap.width;
    // A space has an empty box: it gets no pixels and nothing is drawn, but its advance still
    // counts.
    impl->rendered.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
    if (bitmap.width > 0 && bitmap.height > 0) {
        stbtt_MakeGlyphBitmap(&impl->font, impl->rendered.data(), bitmap.width, bitmap.height, bitmap.pitch, impl->scale,
                              impl->scale, glyph);
    }
    // Borrowed from this face, so the caller must use or copy the pixels before the next Render.
    bitmap.rows = impl->rendered.data();
    return true;
}

}  // namespace tt
