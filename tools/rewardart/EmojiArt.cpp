/*
 * Turns one code point of a colour bitmap font into an RGBA image at the bitmap's own size, and
 * holds the list of code points the praise pictures use. DrawEmoji opens its own FreeType library
 * and face on each call and closes them before it returns, so calls share no state. When it fails,
 * it fills the error string and leaves the image as it was.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Art.h"

namespace tt::rewardart {

// The order matters: main names each file by its index here, so praise_0 is the thumbs up, and a
// reordering changes what each file holds.
const std::vector<char32_t>& PraiseEmoji() {
    // thumbs up, fire, star-struck, sunglasses, flexed biceps, direct hit, glowing star, rocket,
    // clapping hands, trophy
    static const std::vector<char32_t> emoji{0x1F44D, 0x1F525, 0x1F929, 0x1F60E, 0x1F4AA,
                                             0x1F3AF, 0x1F31F, 0x1F680, 0x1F44F, 0x1F3C6};
    return emoji;
}

bool DrawEmoji(const std::string& fontPath, char32_t codePoint, RgbaImage& out, std::string* error) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        *error = fontPath + ": cannot be read as a font (install fonts-noto-color-emoji)";
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
        return false;
    }
    bool isDrawn = false;
    // Colour emoji fonts hold bitmap strikes: take the first.
    if (face->num_fixed_sizes > 0 && FT_Select_Size(face, 0) == 0 &&
        FT_Load_Char(face, static_cast<FT_ULong>(codePoint), FT_LOAD_COLOR) == 0 &&
        face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA && face->glyph->glyph_index != 0) {
        // A code point the font lacks can still load, as glyph 0, which is why the index is tested
        // above. The bitmap belongs to the face, so the copy has to finish before FT_Done_Face.
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        out.width = static_cast<int>(bitmap.width);
        out.height = static_cast<int>(bitmap.rows);
        out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                // Rows in the font's buffer are pitch bytes apart, which may be more than width *
                // 4, while the output rows are packed without gaps.
                const unsigned char* bgra = bitmap.buffer + row * static_cast<unsigned>(bitmap.pitch) + column * 4;
                std::uint8_t* p = &out.pixels[(static_cast<std::size_t>(row) * bitmap.width + column) * 4];
                const int alpha = bgra[3];
                // The font's pixels are premultiplied.
                const auto straight = [alpha](int value) {
                    // Divides the alpha back out: a stored 64 at alpha 128 becomes 127.5, rounded
                    // to 128. Alpha 0 would divide by zero, and a value above its alpha would
                    // overflow the byte.
                    return static_cast<std::uint8_t>(
                        alpha == 0 ? 0 : std::min(255, static_cast<int>(std::lround(value * 255.0 / alpha))));
                };
                p[0] = straight(bgra[2]);
                p[1] = straight(bgra[1]);
                p[2] = straight(bgra[0]);
                p[3] = static_cast<std::uint8_t>(alpha);
            }
        }
        isDrawn = true;
    } else {
        *error = fontPath + ": has no colour picture for U+" + [&] {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(codePoint));
            return std::string(buffer);
        }();
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return isDrawn;
}

}  // namespace tt::rewardart
