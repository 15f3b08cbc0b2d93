// One font at one pixel size, as the glyph atlas needs it: metrics, kerning and a glyph's
// coverage bitmap. FreeType on the desktop (FreeTypeFace.cpp), stb_truetype in the browser
// build (WebFontFace.cpp), which has no FreeType.
#pragma once

#include <memory>
#include <string>

namespace tt {

class FontFace {
public:
    /// Opens `path` at `pixelSize` pixels per em; null with a one-line `error` naming the file
    /// and the fault.
    static std::unique_ptr<FontFace> Open(const std::string& path, int pixelSize, std::string* error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    float LineHeight() const;  ///< baseline to baseline, pixels
    float Ascender() const;    ///< above the baseline, pixels
    float Descender() const;   ///< below the baseline, pixels (positive)

    /// The font's glyph for `code`; 0 when it has none.
    unsigned GlyphIndex(char32_t code) const;
    /// Extra advance between two glyphs, pixels (usually negative or 0).
    float Kerning(unsigned left, unsigned right) const;

    /// A rendered glyph: the pen's advance, the bitmap's place from the pen (y up) and its rows.
    struct Bitmap {
        float advance = 0.0f;
        float left = 0.0f;
        float top = 0.0f;
        int width = 0;
        int height = 0;
        int pitch = 0;
        const unsigned char* rows = nullptr;  ///< valid until the next Render
    };
    /// Renders `code`; false when the font cannot.
    bool Render(char32_t code, Bitmap& bitmap);

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace tt
