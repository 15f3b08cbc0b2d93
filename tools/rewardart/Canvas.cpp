/*
 * Draws text into a straight-alpha RGBA buffer that starts fully transparent. DrawText measures
 * the line upright, works out where the pen must start for the turned line to be centred, then
 * renders glyph by glyph and hands each bitmap pixel to Blend, which does the clipping and
 * compositing. The font is opened and released within each call, so nothing but the pixels carries
 * over from one call to the next.
 */
#include "Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace tt::rewardart {

Picture::Picture(int width, int height) {
    image.width = width;
    image.height = height;
    // The sizes are widened before multiplying, so a large picture does not overflow int.
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void Picture::Blend(int x, int y, ColorRgba color, float coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0.0f) {
        return;
    }
    std::uint8_t* p =
        &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
                      4];
    const float srcA = color.a * std::min(coverage, 1.0f);
    const float dstA = static_cast<float>(p[3]) / 255.0f;
    // Straight alpha needs the division by outA below. Opaque white at coverage 0.5 over an empty
    // pixel gives outA 0.5 and colour 0.5 / 0.5 = 1, stored as 255 with alpha 128; over opaque
    // black it gives outA 1 and colour 0.5, stored as 128.
    const float outA = srcA + dstA * (1.0f - srcA);
    if (outA <= 0.0f) {
        return;
    }
    const float src[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
        const float dst = static_cast<float>(p[c]) / 255.0f;
        const float out = (src[c] * srcA + dst * dstA * (1.0f - srcA)) / outA;
        p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
    }
    p[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
}

// `error` is written without a null check when the font fails to open, so callers must pass a
// string. Text is read byte by byte, each byte as one character code. Empty text draws nothing and
// returns true.
bool Picture::DrawText(const std::string& fontPath, const std::string& text, float pixelSize, float cx, float cy,
                       float degrees, ColorRgba color, std::string* error) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        *error = fontPath + ": cannot be read as a font";
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
        return false;
    }
    // A width of 0 means the same as the height; the cast drops any fraction of the pixel size.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // The width of the line and the height of its capitals, upright.
    float width = 0.0f;
    for (const char c : text) {
        // Advances are in 1/64 pixel. This runs before any transform is set, so they are the
        // upright ones.
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0) {
            width += static_cast<float>(face->glyph->advance.x) / 64.0f;
        }
    }
    float capHeight = pixelSize * 0.73f;
    if (FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) == 0) {
        capHeight = static_cast<float>(face->glyph->metrics.height) / 64.0f;
    }
    // FreeType works with y up; the picture's rows go down. A clockwise turn on the picture is a
    // clockwise turn in y-up space too once y is flipped, so the matrix turns by -degrees.
    const float radians = -degrees * 3.14159265f / 180.0f;
    const float cosA = std::cos(radians);
    const float sinA = std::sin(radians);
    FT_Matrix matrix{static_cast<FT_Fixed>(cosA * 65536.0f), static_cast<FT_Fixed>(-sinA * 65536.0f),
                     static_cast<FT_Fixed>(sinA * 65536.0f), static_cast<FT_Fixed>(cosA * 65536.0f)};
    // Pen start in y-up pixels: the centre, back half the width along the baseline, down half
    // the capitals across it.
    const float centreY = static_cast<float>(image.height) - cy;
    // With width 100 and capitals 20 high, 0 degrees starts the pen 50 left of the centre and 10
    // below it; at 90 degrees cosA is 0 and sinA is -1, so it starts 10 left and 50 above, and the
    // line runs downwards.
    float penX = cx - cosA * width * 0.5f + sinA * capHeight * 0.5f;
    float penY = centreY - sinA * width * 0.5f - cosA * capHeight * 0.5f;
    for (const char c : text) {
        FT_Vector delta{static_cast<FT_Pos>(std::lround(penX * 64.0f)), static_cast<FT_Pos>(std::lround(penY * 64.0f))};
        // The pen position is part of the transform, so it is set again for each glyph, and
        // bitmap_left and bitmap_top come back as positions in the picture, not offsets from the
        // pen.
        FT_Set_Transform(face, &matrix, &delta);
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const float coverage =
                    static_cast<float>(bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column]) / 255.0f;
                const int x = glyph->bitmap_left + static_cast<int>(column);
                // bitmap_top counts up from the bottom edge: in a picture 100 high, a top of 30
                // puts the first row at 70.
                const int y = image.height - glyph->bitmap_top + static_cast<int>(row);
                Blend(x, y, color, coverage);
            }
        }
        const float advance = static_cast<float>(glyph->advance.x) / 64.0f;  // already turned
        const float advanceY = static_cast<float>(glyph->advance.y) / 64.0f;
        penX += advance;
        penY += advanceY;
    }
    // The face goes first because it belongs to the library, which takes its remaining faces with
    // it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

}  // namespace tt::rewardart
