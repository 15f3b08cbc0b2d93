#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <unordered_map>

#include "platform/core/Graphemes.h"
#include "platform/core/Utf8.h"
#include "platform/render/FontFace.h"

namespace tt {

namespace {

constexpr int atlasSize = 1024;
constexpr int minRows = 128;  // the atlas holds the rows its shelves reached, doubling from here
constexpr int padding = 4;    // keeps neighbours apart in the smaller mipmap levels

/// Formatting characters that take no room (zero-width space, joiners, word joiner, BOM).
bool IsZeroWidth(char32_t code) { return (code >= 0x200B && code <= 0x200D) || code == 0x2060 || code == 0xFEFF; }

}  // namespace

std::string FindDefaultFont(std::string* error) {
    static const char* const candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",  // Debian, Ubuntu
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
        "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
#ifdef TT_FIRST_FONT
        TT_FIRST_FONT,  // the browser's first package: its Latin part, until the whole font comes
#endif
    };
    std::string tried;
    for (const char* path : candidates) {
        if (std::FILE* file = std::fopen(path, "rb")) {
            std::fclose(file);
            return path;
        }
        tried += tried.empty() ? path : std::string(", ") + path;
    }
    if (error != nullptr) {
        *error = "no DejaVu Sans Bold font found (looked at " + tried + "); install fonts-dejavu-core";
    }
    return {};
}

struct GlyphAtlas::Impl {
    struct Glyph {
        bool isInAtlas = false;
        float left = 0, top = 0, width = 0, height = 0;  // pixels from the pen, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    std::unique_ptr<FontFace> face;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(atlasSize) * minRows, 0);
    int rows = minRows;
    std::unordered_map<char32_t, Glyph> glyphs;
    int shelfX = padding, shelfY = padding, shelfHeight = 0;
    int pixelSize = 0;
    float capHeight = 0.0f;
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    float descender = 0.0f;
    bool isChanged = true;

    const Glyph& Get(char32_t code) {
        const auto found = glyphs.find(code);
        if (found != glyphs.end()) {
            return found->second;
        }
        Glyph glyph;
        if (FontFace::Bitmap bitmap; face->Render(code, bitmap)) {
            glyph.advance = bitmap.advance;
            glyph.left = bitmap.left;
            glyph.top = bitmap.top;
            glyph.width = static_cast<float>(bitmap.width);
            glyph.height = static_cast<float>(bitmap.height);
            const int w = bitmap.width;
            const int h = bitmap.height;
            if (w > 0 && h > 0 && Place(w, h, glyph)) {
                for (int row = 0; row < h; ++row) {
                    const unsigned char* source = bitmap.rows + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                    std::uint8_t* target =
                        pixels.data() +
                        static_cast<std::size_t>(glyph.v0 * atlasSize + static_cast<float>(row)) * atlasSize +
                        static_cast<std::size_t>(glyph.u0 * atlasSize);
                    std::copy(source, source + w, target);
                }
                glyph.isInAtlas = true;
                isChanged = true;
            }
        }
        return glyphs.emplace(code, glyph).first->second;
    }

    /// Finds room on the shelves; false when the atlas is full.
    bool Place(int w, int h, Glyph& glyph) {
        if (shelfX + w + padding > atlasSize) {
            shelfX = padding;
            shelfY += shelfHeight + padding;
            shelfHeight = 0;
        }
        if (shelfY + h + padding > atlasSize || w + 2 * padding > atlasSize) {
            return false;
        }
        while (rows < shelfY + h + padding) {
            rows *= 2;
            pixels.resize(static_cast<std::size_t>(atlasSize) * static_cast<std::size_t>(rows), 0);
        }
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
    std::string faceError;
    impl->face = FontFace::Open(fontPath, pixelSize, &faceError);
    if (impl->face == nullptr) {
        return fail(faceError);
    }
    impl->pixelSize = pixelSize;
    impl->lineHeight = impl->face->LineHeight();
    impl->ascender = impl->face->Ascender();
    impl->descender = impl->face->Descender();
    const Impl::Glyph& capital = impl->Get(U'H');
    impl->capHeight = capital.isInAtlas ? capital.top : 0.7f * static_cast<float>(pixelSize);
    // Printable ASCII up front: most labels need nothing else.
    for (char32_t code = 32; code < 127; ++code) {
        impl->Get(code);
    }
    return std::unique_ptr<GlyphAtlas>(new GlyphAtlas(std::move(impl)));
}

TextLayout GlyphAtlas::Layout(const std::string& text) {
    TextLayout layout;
    std::vector<std::size_t> lineStarts{0};        // index of each line's first quad
    std::vector<std::pair<float, float>> lineInk;  // min x, max x
    float penX = 0.0f;
    float baseline = 0.0f;
    float inkMin = 0.0f, inkMax = 0.0f;
    bool hasInk = false;
    unsigned previous = 0;
    const auto endLine = [&] {
        lineInk.emplace_back(hasInk ? inkMin : 0.0f, hasInk ? inkMax : 0.0f);
        hasInk = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = NextCodePoint(text, i);
        if (IsZeroWidth(code)) {
            continue;
        }
        if (code == U'\n') {
            endLine();
            lineStarts.push_back(layout.quads.size());
            penX = 0.0f;
            baseline -= impl->lineHeight;
            previous = 0;
            continue;
        }
        const unsigned index = impl->face->GlyphIndex(code);
        penX += impl->face->Kerning(previous, index);
        previous = index;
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
        penX += glyph.advance;
    }
    endLine();
    lineStarts.push_back(layout.quads.size());

    layout.height = impl->capHeight - baseline;
    const float shiftY = -baseline - layout.height * 0.5f;  // block centre to the origin
    for (std::size_t line = 0; line + 1 < lineStarts.size(); ++line) {
        const auto [minX, maxX] = lineInk[line];
        layout.width = std::max(layout.width, maxX - minX);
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

float GlyphAtlas::LineWidth(const std::string& text) {
    const TextBlock block = LayoutBlock(text, 0.0f);
    float width = 0.0f;
    for (const TextBlock::Line& line : block.lines) {
        width = std::max(width, line.width);
    }
    return width;
}

std::string GlyphAtlas::FitLine(const std::string& text, float maxWidth) {
    if (LineWidth(text) <= maxWidth) {
        return text;
    }
    static const std::string ellipsis = "\u2026";
    const std::vector<std::size_t> starts = CharacterStarts(text);
    // The most characters that fit with the ellipsis after them.
    std::size_t fits = 0;
    std::size_t low = 1;
    std::size_t high = starts.size();  // exclusive: all of them do not fit
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (LineWidth(text.substr(0, starts[middle]) + ellipsis) <= maxWidth) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    std::string cut = fits > 0 ? text.substr(0, starts[fits]) : std::string();
    // No space before the ellipsis.
    while (!cut.empty() && cut.back() == ' ') {
        cut.pop_back();
    }
    return cut + ellipsis;
}

TextBlock GlyphAtlas::LayoutBlock(const std::string& text, float maxWidth) {
    // Code points with their pen advance (kerning included) and glyph.
    struct Placed {
        char32_t code;
        float advance;
        const Impl::Glyph* glyph;
    };
    std::vector<Placed> placed;
    unsigned previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = NextCodePoint(text, i);
        if (IsZeroWidth(code)) {
            continue;
        }
        if (code == U'\n') {
            placed.push_back({code, 0.0f, nullptr});
            previous = 0;
            continue;
        }
        const unsigned index = impl->face->GlyphIndex(code);
        const float kerning = impl->face->Kerning(previous, index);
        previous = index;
        const Impl::Glyph& glyph = impl->Get(code);
        // Kerning belongs before the glyph: carry it on the previous advance.
        if (!placed.empty() && placed.back().code != U'\n') {
            placed.back().advance += kerning;
        }
        placed.push_back({code, glyph.advance, &glyph});
    }

    // Line breaks: at '\n', and before the word (or the character) that would pass maxWidth.
    std::vector<std::size_t> breaks;  // index of each line's first placed code point
    breaks.push_back(0);
    float lineWidth = 0.0f;
    std::size_t lastSpace = std::string::npos;  // a space on the current line
    for (std::size_t k = 0; k < placed.size(); ++k) {
        if (placed[k].code == U'\n') {
            breaks.push_back(k + 1);
            lineWidth = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        const bool isSpace = placed[k].code == U' ';
        if (maxWidth > 0.0f && !isSpace && k > breaks.back() && lineWidth + placed[k].advance > maxWidth) {
            const std::size_t start = lastSpace != std::string::npos ? lastSpace + 1 : k;
            breaks.push_back(start);
            lineWidth = 0.0f;
            for (std::size_t j = start; j < k; ++j) {
                lineWidth += placed[j].advance;
            }
            lastSpace = std::string::npos;
        }
        if (isSpace) {
            lastSpace = k;
        }
        lineWidth += placed[k].advance;
    }

    TextBlock block;
    for (std::size_t line = 0; line < breaks.size(); ++line) {
        const std::size_t begin = breaks[line];
        const std::size_t end = line + 1 < breaks.size() ? breaks[line + 1] : placed.size();
        TextBlock::Line out;
        out.firstQuad = block.quads.size();
        const float baseline = -impl->lineHeight * static_cast<float>(line);
        float penX = 0.0f;
        float inkedWidth = 0.0f;  // the pen after the last character that is not a space
        for (std::size_t k = begin; k < end; ++k) {
            const Placed& p = placed[k];
            if (p.code == U'\n') {
                continue;
            }
            if (p.glyph->isInAtlas) {
                GlyphQuad quad;
                quad.x0 = penX + p.glyph->left;
                quad.x1 = quad.x0 + p.glyph->width;
                quad.y1 = baseline + p.glyph->top;
                quad.y0 = quad.y1 - p.glyph->height;
                quad.u0 = p.glyph->u0;
                quad.u1 = p.glyph->u1;
                quad.v0 = p.glyph->v1;
                quad.v1 = p.glyph->v0;
                block.quads.push_back(quad);
            }
            penX += p.advance;
            if (p.code != U' ') {
                inkedWidth = penX;
            }
        }
        out.quadCount = block.quads.size() - out.firstQuad;
        out.width = inkedWidth;
        block.lines.push_back(out);
        block.caretX = penX;
    }
    return block;
}

float GlyphAtlas::CapHeight() const { return impl->capHeight; }
int GlyphAtlas::PixelSize() const { return impl->pixelSize; }
float GlyphAtlas::LineHeight() const { return impl->lineHeight; }
float GlyphAtlas::Ascender() const { return impl->ascender; }
float GlyphAtlas::Descender() const { return impl->descender; }
int GlyphAtlas::Size() const { return atlasSize; }
int GlyphAtlas::Rows() const { return impl->rows; }
const std::vector<std::uint8_t>& GlyphAtlas::Pixels() const { return impl->pixels; }
bool GlyphAtlas::IsChanged() const { return impl->isChanged; }
void GlyphAtlas::MarkUploaded() { impl->isChanged = false; }

}  // namespace tt
