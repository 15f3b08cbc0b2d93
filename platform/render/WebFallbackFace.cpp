// FallbackFace for the browser build: the browser draws the character with its own fonts
// (its colour emoji among them) on a canvas, and the pixels come back into the atlas.
#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/core/Graphemes.h"
#include "platform/render/FallbackFace.h"

namespace tt {

namespace {

// JavaScript inside: clang-format would split its operators.
// clang-format off
// Draws `text` in white on a spare canvas; writes advance, left, top, width and height (pixels,
// y up from the baseline) to `metrics` and keeps the pixels for CopyBrowserGlyph. 0 when there
// is no canvas.
EM_JS(int, DrawBrowserGlyph, (const char* text, int pixelSize, float* metrics), {
    if (typeof document === 'undefined') {
        return 0;
    }
    const s = UTF8ToString(text);
    const canvas = Module.ttGlyphCanvas || (Module.ttGlyphCanvas = document.createElement('canvas'));
    const font = pixelSize + 'px "Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif';
    let context = canvas.getContext('2d', {willReadFrequently: true});
    context.font = font;
    const m = context.measureText(s);
    const left = Math.floor(-m.actualBoundingBoxLeft) - 1;
    const right = Math.ceil(m.actualBoundingBoxRight) + 1;
    const top = Math.ceil(m.actualBoundingBoxAscent) + 1;
    const bottom = Math.ceil(m.actualBoundingBoxDescent) + 1;
    const width = Math.max(1, right - left);
    const height = Math.max(1, top + bottom);
    canvas.width = width;
    canvas.height = height;
    context = canvas.getContext('2d', {willReadFrequently: true});
    context.font = font;
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    context.fillText(s, -left, top);
    Module.ttGlyphPixels = context.getImageData(0, 0, width, height).data;
    HEAPF32[(metrics >> 2) + 0] = m.width;
    HEAPF32[(metrics >> 2) + 1] = left;
    HEAPF32[(metrics >> 2) + 2] = top;
    HEAPF32[(metrics >> 2) + 3] = width;
    HEAPF32[(metrics >> 2) + 4] = height;
    return 1;
});

EM_JS(void, CopyBrowserGlyph, (unsigned char* out), {
    HEAPU8.set(Module.ttGlyphPixels, out);
    Module.ttGlyphPixels = null;
});
// clang-format on

}  // namespace

struct FallbackFace::Impl {
    int pixelSize = 0;
};

FallbackFace::FallbackFace(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
FallbackFace::~FallbackFace() = default;

std::unique_ptr<FallbackFace> FallbackFace::Open(int pixelSize, std::string* /*error*/) {
    auto impl = std::make_unique<Impl>();
    impl->pixelSize = pixelSize;
    return std::unique_ptr<FallbackFace>(new FallbackFace(std::move(impl)));
}

bool FallbackFace::Draw(std::string_view character, FallbackPicture& picture) {
    const std::string text(character);
    float metrics[5] = {};
    if (DrawBrowserGlyph(text.c_str(), impl->pixelSize, metrics) == 0) {
        return false;
    }
    picture = FallbackPicture{};
    picture.advance = metrics[0];
    picture.left = metrics[1];
    picture.top = metrics[2];
    picture.width = static_cast<int>(metrics[3]);
    picture.height = static_cast<int>(metrics[4]);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
    CopyBrowserGlyph(picture.pixels.data());
    // Drawn in white: any tint in it is the font's own colour. Straight alpha to premultiplied.
    bool isColor = false;
    bool hasInk = false;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        std::uint8_t* p = &picture.pixels[i];
        hasInk = hasInk || p[3] > 0;
        isColor = isColor || std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 24;
        for (int c = 0; c < 3; ++c) {
            p[c] = static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
        }
    }
    // An emoji keeps its look even when it is grey or black (a black heart is not the text's colour).
    picture.isColor = isColor || IsEmojiCharacter(character);
    if (!picture.isColor) {
        // A plain glyph: coverage only, tinted like the label font's.
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
            std::fill_n(&picture.pixels[i], 3, picture.pixels[i + 3]);
        }
    }
    // Nothing drawn (a character no browser font has may come back empty): the caller's replacement stands in.
    return hasInk;
}

}  // namespace tt
