/*
 * Turns UTF-8 text into quads over one growing picture of packed glyphs. Both layouts start in
 * Shape, which splits the text into characters and picks a source for each, and QuadOf makes the
 * rectangles at the pen. A glyph met for the first time goes through Get or GetCharacter, which
 * rasterise it, find room with Place, copy its texels and cache the result, failures included.
 * Even measuring can therefore add glyphs and raise the changed flag, which stays up until the
 * caller reports an upload.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <unordered_map>

#include "platform/core/Graphemes.h"
#include "platform/core/Utf8.h"
#include "platform/render/FallbackFace.h"
#include "platform/render/FontFace.h"

namespace tt {

namespace {

// Being a power of two, its reciprocal is exact in a float, so texel positions survive the trip
// through u and v that Texel relies on. Doubling from minRows also lands exactly on this size.
constexpr int atlasSize = 1024;
constexpr int minRows = 128;  // the atlas holds the rows its shelves reached, doubling from here
constexpr int padding = 4;    // keeps neighbours apart in the smaller mipmap levels
constexpr int channels = 4;   // premultiplied RGBA: colour emoji beside tinted coverage
constexpr char32_t replacementCharacter = 0xFFFD;

/// Formatting characters that take no room (zero-width space, joiners, word joiner, BOM,
/// variation selectors and emoji tags, when no emoji picture took them).
bool IsZeroWidth(char32_t code) {
    // Shape skips these both when it asks whether the font lacks something and when it places
    // glyphs, so a joiner without a glyph neither sends its character to the fallback nor draws a
    // replacement box.
    return (code >= 0x200B && code <= 0x200D) || code == 0x2060 || code == 0xFEFF || (code >= 0xFE00 && code <= 0xFE0F) ||
           (code >= 0xE0020 && code <= 0xE007F);
}

/// `picture` scaled by its `scale` into `width` x `height` premultiplied texels: each texel the
/// mean of the picture's texels whose centres fall in it (or the nearest one, when enlarged).
std::vector<std::uint8_t> ScaledPicture(const FallbackPicture& picture, int width, int height) {
    // The picture must have at least one row and column and a scale above 0. GetCharacter ensures
    // this by calling only when both scaled sizes are above 0.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels, 0);
    const float step = 1.0f / picture.scale;  // picture texels per texel
    for (int y = 0; y < height; ++y) {
        // Adding or taking half a texel selects by centres. At scale 0.5 the step is 2, so row 0
        // takes source rows 0 and 1, and row 1 takes 2 and 3. The clamp to height - 1 leaves room
        // for the y0 + 1 below.
        const int y0 = std::clamp(static_cast<int>(std::floor(static_cast<float>(y) * step + 0.5f)), 0, picture.height - 1);
        // The lower bound y0 + 1 keeps at least one source row when enlarging: at scale 2, row 0
        // would otherwise end at 0 and the mean would divide by zero. The upper bound matters
        // because the target size is rounded up: 5 rows at 0.5 give 3, and the last of them has
        // only source row 4.
        const int y1 =
            std::clamp(static_cast<int>(std::ceil(static_cast<float>(y + 1) * step - 0.5f)), y0 + 1, picture.height);
        for (int x = 0; x < width; ++x) {
            const int x0 =
                std::clamp(static_cast<int>(std::floor(static_cast<float>(x) * step + 0.5f)), 0, picture.width - 1);
            const int x1 =
                std::clamp(static_cast<int>(std::ceil(static_cast<float>(x + 1) * step - 0.5f)), x0 + 1, picture.width);
            unsigned sum[channels] = {};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* texel =
                        &picture.pixels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(picture.width) +
                                         static_cast<std::size_t>(sx)) *
                                        channels];
                    for (int c = 0; c < channels; ++c) {
                        sum[c] += texel[c];
                    }
                }
            }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* target =
                &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                     channels];
            for (int c = 0; c < channels; ++c) {
                // Adding half the count rounds to nearest: a sum of 7 over 4 texels gives (7 + 2)
                // / 4 = 2. Averaging premultiplied values lets clear texels add no colour of their
                // own at the edges.
                target[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return out;
}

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
    // Collects the paths that failed, for the error text only. The order of the candidates is
    // their priority, as the first that opens is returned.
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

// Holds the faces, the texels and both glyph caches. Entries are never erased, and an
// unordered_map keeps its elements in place when it rehashes, so the Glyph pointers in a Placed
// list stay valid while later characters add more.
struct GlyphAtlas::Impl {
    struct Glyph {
        // False for a glyph without ink, such as a space, and for one that found no room. The
        // layouts then emit no quad but still move the pen by its advance.
        bool isInAtlas = false;
        bool isColor = false;                            // drawn in its own colours, not the text's
        float left = 0, top = 0, width = 0, height = 0;  // pixels from the pen, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    /// A glyph as a line places it: the pen's advance (kerning included) and its picture.
    struct Placed {
        char32_t code;  // a character's first code point; '\n' ends a line
        float advance;
        // Null for a line break, so users of the list must test the code for '\n' before reading
        // the glyph.
        const Glyph* glyph;
    };

    std::unique_ptr<FontFace> face;
    std::unique_ptr<FallbackFace> fallback;  // null: what the font lacks draws as a replacement
    std::vector<std::uint8_t> pixels =
        std::vector<std::uint8_t>(static_cast<std::size_t>(atlasSize) * minRows * channels, 0);
    int rows = minRows;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::unordered_map<std::string, Glyph> characters;  // drawn by the fallback, whole
    // The next free spot on the current shelf, and the tallest glyph on it so far, which decides
    // where the next shelf starts.
    int shelfX = padding, shelfY = padding, shelfHeight = 0;
    int pixelSize = 0;
    float capHeight = 0.0f;
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    float descender = 0.0f;
    // Starts true so that the first check asks for an upload.
    bool isChanged = true;

    const Glyph& Get(char32_t code) {
        const auto found = glyphs.find(code);
        if (found != glyphs.end()) {
            return found->second;
        }
        // A glyph that cannot be rendered is cached too, with no advance and no picture, so the
        // face is not asked again for it.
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
                    // Rows are stepped by the bitmap's pitch, which may differ from its width. The
                    // signed offset also allows a negative pitch.
                    const unsigned char* source = bitmap.rows + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                    // Taken only after Place, which may resize the pixels and so invalidate
                    // earlier pointers into them.
                    std::uint8_t* target = Texel(glyph, row);
                    for (int column = 0; column < w; ++column) {
                        std::fill_n(target + column * channels, channels, source[column]);  // white, premultiplied
                    }
                }
                glyph.isInAtlas = true;
                isChanged = true;
            }
        }
        return glyphs.emplace(code, glyph).first->second;
    }

    /// The fallback's picture of a whole character; null when it has none.
    const Glyph* GetCharacter(const std::string& character) {
        if (const auto found = characters.find(character); found != characters.end()) {
            // An advance of 0 marks a character the fallback could not draw. The miss stays
            // cached, and callers get null each time without another try.
            return found->second.advance > 0.0f ? &found->second : nullptr;
        }
        Glyph glyph;
        FallbackPicture picture;
        if (fallback != nullptr && fallback->Draw(character, picture)) {
            glyph.isColor = picture.isColor;
            // The metrics are rounded to whole pixels, so a picture set at a whole pen position
            // keeps its texels aligned with pixels. The size below is rounded up instead, so that
            // no edge of the picture is cut off.
            glyph.advance = std::round(picture.advance * picture.scale);
            glyph.left = std::round(picture.left * picture.scale);
            glyph.top = std::round(picture.top * picture.scale);
            const int w = static_cast<int>(std::ceil(static_cast<float>(picture.width) * picture.scale));
            const int h = static_cast<int>(std::ceil(static_cast<float>(picture.height) * picture.scale));
            glyph.width = static_cast<float>(w);
            glyph.height = static_cast<float>(h);
            if (w > 0 && h > 0 && Place(w, h, glyph)) {
                const std::vector<std::uint8_t> scaled = ScaledPicture(picture, w, h);
                for (int row = 0; row < h; ++row) {
                    const auto rowBytes = static_cast<std::ptrdiff_t>(w) * channels;
                    std::copy_n(scaled.begin() + row * rowBytes, rowBytes, Texel(glyph, row));
                }
                glyph.isInAtlas = true;
                isChanged = true;
            }
        }
        const Glyph& kept = characters.emplace(character, glyph).first->second;
        return kept.advance > 0.0f ? &kept : nullptr;
    }

    /// What stands in for a code point no font has: the font's replacement character, else its
    /// own missing-glyph box.
    const Glyph& Replacement(char32_t code) {
        // With a replacement character in the font, all missing code points share its one cache
        // entry. Without it, each is rendered and cached under its own code.
        return Get(face->GlyphIndex(replacementCharacter) != 0 ? replacementCharacter : code);
    }

    /// `glyph`'s quad with the pen at (`penX`, `baseline`).
    static GlyphQuad QuadOf(const Glyph& glyph, float penX, float baseline) {
        GlyphQuad quad;
        // The pen is on the baseline and y points up: with baseline -50, top 30 and height 38, the
        // quad spans y from -58 to -20.
        quad.x0 = penX + glyph.left;
        quad.x1 = quad.x0 + glyph.width;
        quad.y1 = baseline + glyph.top;
        quad.y0 = quad.y1 - glyph.height;
        quad.u0 = glyph.u0;
        quad.u1 = glyph.u1;
        quad.v0 = glyph.v1;  // the quad's bottom samples the glyph's last row
        quad.v1 = glyph.v0;
        quad.isColor = glyph.isColor;
        return quad;
    }

    std::uint8_t* Texel(const Glyph& glyph, int row) {
        // Reads the place back from u0 and v0, so it is meaningful only once Place has succeeded.
        // Both are fractions of atlasSize, not of the current rows.
        const auto y = static_cast<std::size_t>(std::lround(glyph.v0 * atlasSize)) + static_cast<std::size_t>(row);
        const auto x = static_cast<std::size_t>(std::lround(glyph.u0 * atlasSize));
        return pixels.data() + (y * atlasSize + x) * channels;
    }

    /// The glyphs of UTF-8 `text` in order, a character at a time: the label font's with its
    /// kerning; an emoji, or a character the font lacks, as the fallback's one picture; what
    /// neither has as a replacement. Zero-width code points take no place.
    std::vector<Placed> Shape(const std::string& text) {
        std::vector<Placed> placed;
        const std::vector<std::size_t> starts = CharacterStarts(text);
        // Font index of the glyph before, for kerning. It is 0 at the start, after a line break,
        // after a fallback picture and after a replacement, and 0 means no kerning.
        unsigned previous = 0;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
            const std::string character = text.substr(starts[k], end - starts[k]);
            std::size_t at = 0;
            const char32_t first = NextCodePoint(character, at);
            if (first == U'\n') {
                placed.push_back({first, 0.0f, nullptr});
                previous = 0;
                continue;
            }
            // One missing code point sends the whole character to the fallback, so a base letter
            // and its accent are not drawn from two sources.
            bool isFontLacking = false;
            for (std::size_t i = 0; i < character.size();) {
                const char32_t code = NextCodePoint(character, i);
                isFontLacking = isFontLacking || (!IsZeroWidth(code) && face->GlyphIndex(code) == 0);
            }
            if (IsEmojiCharacter(character) || isFontLacking) {
                // When the fallback has no picture, control falls through to the font, which draws
                // the code points one by one, with replacements where needed.
                if (const Glyph* picture = GetCharacter(character)) {
                    placed.push_back({first, picture->advance, picture});
                    previous = 0;
                    continue;
                }
            }
            for (std::size_t i = 0; i < character.size();) {
                const char32_t code = NextCodePoint(character, i);
                if (IsZeroWidth(code)) {
                    continue;
                }
                const unsigned index = face->GlyphIndex(code);
                const Glyph& glyph = index != 0 ? Get(code) : Replacement(code);
                // Kerning belongs before the glyph: carry it on the previous advance.
                if (index != 0 && previous != 0 && !placed.empty() && placed.back().code != U'\n') {
                    // Only this Placed entry changes. The cached glyph keeps its plain advance,
                    // since the same glyph may have another neighbour elsewhere.
                    placed.back().advance += face->Kerning(previous, index);
                }
                previous = index;
                placed.push_back({code, glyph.advance, &glyph});
            }
        }
        return placed;
    }

    /// Finds room on the shelves; false when the atlas is full.
    bool Place(int w, int h, Glyph& glyph) {
        // Closes the shelf when the glyph would pass the right edge. With shelfX 1000 and w 30,
        // 1000 + 30 + 4 is over 1024, so x returns to 4; a shelf at y 4 with height 40 is followed
        // by one at 48.
        if (shelfX + w + padding > atlasSize) {
            shelfX = padding;
            shelfY += shelfHeight + padding;
            shelfHeight = 0;
        }
        if (shelfY + h + padding > atlasSize || w + 2 * padding > atlasSize) {
            return false;
        }
        // Doubles until the glyph and its padding fit: a shelf at 100 with height 40 needs 144
        // rows, so 128 becomes 256. The row width is fixed, so appended rows leave earlier texels
        // where they were, and the check above keeps the total within atlasSize.
        while (rows < shelfY + h + padding) {
            rows *= 2;
            pixels.resize(static_cast<std::size_t>(atlasSize) * static_cast<std::size_t>(rows) * channels, 0);
        }
        // Both u and v are taken over the full atlasSize, so growth does not change the
        // coordinates of glyphs already placed or of quads already handed out.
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
// Defined here because Impl is incomplete in the header, and unique_ptr needs the full type to
// delete it.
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
    // A null fallback is not an error: creation goes on, and GetCharacter then finds no pictures.
    impl->fallback = FallbackFace::Open(pixelSize, nullptr);
    impl->pixelSize = pixelSize;
    impl->lineHeight = impl->face->LineHeight();
    impl->ascender = impl->face->Ascender();
    impl->descender = impl->face->Descender();
    // Get needs the face, so this comes after it is opened. The top of the H above the baseline
    // serves as capital height; if it has no picture, 0.7 of the pixel size stands in, such as 28
    // for 40.
    const Impl::Glyph& capital = impl->Get(U'H');
    impl->capHeight = capital.isInAtlas ? capital.top : 0.7f * static_cast<float>(pixelSize);
    // Printable ASCII up front: most labels need nothing else.
    for (char32_t code = 32; code < 127; ++code) {
        impl->Get(code);
    }
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<GlyphAtlas>(new GlyphAtlas(std::move(impl)));
}

// Works in two passes: glyphs are set from x 0 with the first baseline at 0, then each line is
// centred by its ink and the block by its height. Empty text gives one line without quads, of
// width 0 and capital height.
TextLayout GlyphAtlas::Layout(const std::string& text) {
    TextLayout layout;
    std::vector<std::size_t> lineStarts{0};        // index of each line's first quad
    std::vector<std::pair<float, float>> lineInk;  // min x, max x
    float penX = 0.0f;
    float baseline = 0.0f;
    float inkMin = 0.0f, inkMax = 0.0f;
    bool hasInk = false;
    const auto endLine = [&] {
        // A line without ink still records an entry, so lineInk keeps step with lineStarts.
        lineInk.emplace_back(hasInk ? inkMin : 0.0f, hasInk ? inkMax : 0.0f);
        hasInk = false;
    };
    for (const Impl::Placed& p : impl->Shape(text)) {
        if (p.code == U'\n') {
            endLine();
            lineStarts.push_back(layout.quads.size());
            penX = 0.0f;
            baseline -= impl->lineHeight;
            continue;
        }
        if (p.glyph->isInAtlas) {
            const GlyphQuad quad = Impl::QuadOf(*p.glyph, penX, baseline);
            inkMin = hasInk ? std::min(inkMin, quad.x0) : quad.x0;
            inkMax = hasInk ? std::max(inkMax, quad.x1) : quad.x1;
            hasInk = true;
            layout.quads.push_back(quad);
        }
        penX += p.advance;
    }
    endLine();
    // A closing entry, so that each line's quads run from its own start to the next one's, the
    // last line included.
    lineStarts.push_back(layout.quads.size());

    layout.height = impl->capHeight - baseline;
    // With capital height 30 and line height 50, two lines end at baseline -50 and the height is
    // 80. The shift is 50 - 40 = 10, which puts the first capitals' top at 40 and the last
    // baseline at -40.
    const float shiftY = -baseline - layout.height * 0.5f;  // block centre to the origin
    for (std::size_t line = 0; line + 1 < lineStarts.size(); ++line) {
        const auto [minX, maxX] = lineInk[line];
        layout.width = std::max(layout.width, maxX - minX);
        // Centres the ink, not the advance: ink from 2 to 42 shifts by -22 and spans -20 to 20.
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
    // A maxWidth of 0 turns wrapping off, so only '\n' splits lines. The widest line counts,
    // without its trailing spaces.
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
    // Binary search on the number of characters kept, which takes the width to grow with that
    // number. Everything below low has fitted and high has not. With 10 characters of which 6 fit,
    // it tries 5, 8, 7 and 6.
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
    // If not even one character fits, the ellipsis alone is returned, whatever its width.
    return cut + ellipsis;
}

// First finds where lines begin in the shaped list, then walks each line with a fresh pen to make
// its quads. Shaping once for the whole text lets a word move to the next line without being
// shaped again.
TextBlock GlyphAtlas::LayoutBlock(const std::string& text, float maxWidth) {
    const std::vector<Impl::Placed> placed = impl->Shape(text);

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
        // Spaces do not cause a break, so they may hang past the edge at a line's end. Requiring k
        // to be past the line's start gives each line at least one glyph, even when a single one
        // is wider than maxWidth.
        if (maxWidth > 0.0f && !isSpace && k > breaks.back() && lineWidth + placed[k].advance > maxWidth) {
            const std::size_t start = lastSpace != std::string::npos ? lastSpace + 1 : k;
            breaks.push_back(start);
            lineWidth = 0.0f;
            // The part of the word already measured moves to the new line and is summed again.
            // With advances of 10 and a maxWidth of 50, "abc defg" breaks at the e: the new line
            // starts at the d with width 10, then the e makes it 20.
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
        // A break after a final '\n' equals the list's size, so that last line is empty but still
        // gets its entry and the caret returns to 0.
        const std::size_t end = line + 1 < breaks.size() ? breaks[line + 1] : placed.size();
        TextBlock::Line out;
        out.firstQuad = block.quads.size();
        const float baseline = -impl->lineHeight * static_cast<float>(line);
        float penX = 0.0f;
        float inkedWidth = 0.0f;  // the pen after the last character that is not a space
        for (std::size_t k = begin; k < end; ++k) {
            const Impl::Placed& p = placed[k];
            // The '\n' belongs to the range of the line it ends, and its null glyph must not be
            // read.
            if (p.code == U'\n') {
                continue;
            }
            if (p.glyph->isInAtlas) {
                block.quads.push_back(Impl::QuadOf(*p.glyph, penX, baseline));
            }
            penX += p.advance;
            if (p.code != U' ') {
                inkedWidth = penX;
            }
        }
        out.quadCount = block.quads.size() - out.firstQuad;
        out.width = inkedWidth;
        block.lines.push_back(out);
        // Overwritten per line, so the last one remains. Unlike the width, it includes trailing
        // spaces, so a caret moves on when a space is typed.
        block.caretX = penX;
    }
    return block;
}

float GlyphAtlas::CapHeight() const { return impl->capHeight; }
bool GlyphAtlas::HasFallback() const { return impl->fallback != nullptr; }
int GlyphAtlas::PixelSize() const { return impl->pixelSize; }
float GlyphAtlas::LineHeight() const { return impl->lineHeight; }
float GlyphAtlas::Ascender() const { return impl->ascender; }
float GlyphAtlas::Descender() const { return impl->descender; }
int GlyphAtlas::Size() const { return atlasSize; }
int GlyphAtlas::Rows() const { return impl->rows; }
// The reference shows later growth, but a data pointer or size taken from it may be out of date
// after the next layout or measuring call.
const std::vector<std::uint8_t>& GlyphAtlas::Pixels() const { return impl->pixels; }
bool GlyphAtlas::IsChanged() const { return impl->isChanged; }
// For the caller to call once it has copied the pixels. The next glyph placed raises the flag
// again.
void GlyphAtlas::MarkUploaded() { impl->isChanged = false; }

}  // namespace tt
