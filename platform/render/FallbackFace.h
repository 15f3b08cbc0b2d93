// What the label font lacks, drawn a whole character (grapheme cluster) at a time: on the
// desktop a colour emoji font through FreeType, shaped by HarfBuzz so that a sequence the font
// holds (a family, a skin tone, a flag, a keycap) is one picture (FallbackFace.cpp); in the
// browser the browser's own fonts on a canvas, so that no emoji font is downloaded
// (WebFallbackFace.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

/// One character drawn: its pixels premultiplied RGBA, placed from the pen (y up) and the pen's
/// advance, all in the picture's own pixels; `scale` brings them to the size asked for.
struct FallbackPicture {
    float advance = 0.0f;
    float left = 0.0f;
    float top = 0.0f;
    int width = 0;
    int height = 0;
    float scale = 1.0f;
    bool isColor = false;  ///< false: a plain glyph, to be tinted like the label font's
    std::vector<std::uint8_t> pixels;
};

class FallbackFace {
public:
    /// The fallback for labels rasterised at `pixelSize` pixels per em; null with a one-line
    /// `error` when there is none (no emoji font installed).
    static std::unique_ptr<FallbackFace> Open(int pixelSize, std::string* error);
    ~FallbackFace();
    FallbackFace(const FallbackFace&) = delete;
    FallbackFace& operator=(const FallbackFace&) = delete;

    /// Draws UTF-8 `character`: as one glyph where the font has the sequence, else its parts
    /// side by side; false when a part has no glyph at all.
    bool Draw(std::string_view character, FallbackPicture& picture);

private:
    struct Impl;
    explicit FallbackFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

/// The colour emoji font from the usual font folders; empty when none is there.
std::string FindEmojiFont();

}  // namespace tt
