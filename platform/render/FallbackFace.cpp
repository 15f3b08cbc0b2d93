/*
 * Draws characters from a bitmap colour emoji font, with HarfBuzz picking the glyphs and FreeType
 * supplying their pixels. Open loads the same file into both libraries, so that glyph numbers from
 * one are valid in the other, and selects the strike that Draw reads from. Draw shapes the text,
 * copies each glyph into a part placed along a pen, then merges the parts into one picture.
 * Nothing is resized here: a picture stays in strike pixels and carries the scale. Calls on one
 * face share its buffer and glyph slot, so they must not overlap.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/FallbackFace.h"

namespace tt {

// The first path that opens wins, so the order is the preference; the file is closed at once and
// Open reads it again by path.
std::string FindEmojiFont() {
    static const char* const candidates[] = {
        "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",  // Debian, Ubuntu
        "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf",
        "/usr/share/fonts/noto/NotoColorEmoji.ttf",
        "/usr/share/fonts/TTF/NotoColorEmoji.ttf",
        "/usr/local/share/fonts/NotoColorEmoji.ttf",
    };
    for (const char* path : candidates) {
        if (std::FILE* file = std::fopen(path, "rb")) {
            std::fclose(file);
            return path;
        }
    }
    return {};
}

struct FallbackFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    hb_buffer_t* buffer = nullptr;
    float scale = 1.0f;  // the wanted pixels per em over the strike's

    // The face goes before the library, because FT_Done_FreeType also frees the faces still open
    // and would leave this pointer dangling. The null checks let an Open that failed halfway free
    // just what it had got.
    ~Impl() {
        if (buffer != nullptr) {
            hb_buffer_destroy(buffer);
        }
        if (shaper != nullptr) {
            hb_font_destroy(shaper);
        }
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

FallbackFace::FallbackFace(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
FallbackFace::~FallbackFace() = default;

std::unique_ptr<FallbackFace> FallbackFace::Open(int pixelSize, std::string* error) {
    const auto fail = [&](const std::string& message) {
        if (error != nullptr) {
            *error = message;
        }
        return nullptr;
    };
    const std::string path = FindEmojiFont();
    if (path.empty()) {
        return fail("no colour emoji font found; install fonts-noto-color-emoji");
    }
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        // Null after a failure, so that the destructor frees no handle that was never made.
        impl->library = nullptr;
        return fail("cannot start FreeType");
    }
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        impl->face = nullptr;
        return fail("cannot load font " + path);
    }
    // Colour emoji fonts hold bitmap strikes: take the largest and scale it down.
    if (impl->face->num_fixed_sizes <= 0) {
        return fail("font " + path + " holds no colour bitmaps");
    }
    int best = 0;
    for (int i = 1; i < impl->face->num_fixed_sizes; ++i) {
        if (impl->face->available_sizes[i].y_ppem > impl->face->available_sizes[best].y_ppem) {
            best = i;
        }
    }
    if (FT_Select_Size(impl->face, best) != 0) {
        return fail("cannot size font " + path);
    }
    const float strike = static_cast<float>(impl->face->size->metrics.y_ppem);
    // For labels of 32 pixels and a strike of 128 the scale is 0.25. The lower bound of 1 keeps a
    // strike reported as 0 from dividing by zero.
    impl->scale = static_cast<float>(pixelSize) / std::max(strike, 1.0f);

    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (blob == nullptr) {
        return fail("cannot read font " + path);
    }
    hb_face_t* shapingFace = hb_face_create(blob, 0);
    // HarfBuzz counts references: the face holds on to the blob and the font to the face, so the
    // references taken here are dropped at once.
    hb_blob_destroy(blob);
    impl->shaper = hb_font_create(shapingFace);
    hb_face_destroy(shapingFace);
    impl->buffer = hb_buffer_create();
    return std::unique_ptr<FallbackFace>(new FallbackFace(std::move(impl)));
}

bool FallbackFace::Draw(std::string_view character, FallbackPicture& picture) {
    hb_buffer_t* buffer = impl->buffer;
    // A reset also clears the flags, which is why they are set again below on each call.
    hb_buffer_reset(buffer);
    hb_buffer_add_utf8(buffer, character.data(), static_cast<int>(character.size()), 0, static_cast<int>(character.size()));
    hb_buffer_guess_segment_properties(buffer);
    // Joiners and variation selectors that no ligature took draw nothing.
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_shape(impl->shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    if (count == 0) {
        return false;
    }
    struct Part {
        int left, top, width, height;  // strike pixels, y up, from the pen
        float pen;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Part> parts;
    float pen = 0.0f;
    for (unsigned i = 0; i < count; ++i) {
        // Glyph 0 is the font's missing glyph. One such part refuses the whole character, and
        // `picture` is still untouched at this point.
        if (infos[i].codepoint == 0 || FT_Load_Glyph(impl->face, infos[i].codepoint, FT_LOAD_COLOR) != 0) {
            return false;
        }
        const FT_GlyphSlot slot = impl->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Part part{
            slot->bitmap_left, slot->bitmap_top, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), pen, {}};
        // Copied out because the next FT_Load_Glyph overwrites the slot. Pixels of modes not
        // handled below stay zero, that is transparent.
        part.rgba.resize(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height) * 4);
        for (int row = 0; row < part.height; ++row) {
            const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::uint8_t* target =
                part.rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(part.width) * 4;
            for (int column = 0; column < part.width; ++column) {
                if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
                    const unsigned char* bgra = source + column * 4;  // premultiplied already
                    target[column * 4 + 0] = bgra[2];
                    target[column * 4 + 1] = bgra[1];
                    target[column * 4 + 2] = bgra[0];
                    target[column * 4 + 3] = bgra[3];
                } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    // Coverage in all four bytes is white premultiplied by that coverage.
                    std::fill_n(target + column * 4, 4, source[column]);
                }
            }
        }
        // FreeType gives the advance in 64ths of a pixel: 8704 moves the pen by 136.
        pen += static_cast<float>(slot->advance.x) / 64.0f;
        parts.push_back(std::move(part));
    }
    // The parts side by side in one picture.
    int minX = 0, maxX = 0, maxY = 0, minY = 0;
    bool hasInk = false;
    for (const Part& part : parts) {
        if (part.width == 0 || part.height == 0) {
            continue;
        }
        const int x0 = static_cast<int>(std::lround(part.pen)) + part.left;
        const int x1 = x0 + part.width;
        const int y1 = part.top;
        const int y0 = y1 - part.height;
        // The first part with ink sets the bounds outright; starting from the zeros would stretch
        // the picture to the pen.
        minX = hasInk ? std::min(minX, x0) : x0;
        maxX = hasInk ? std::max(maxX, x1) : x1;
        minY = hasInk ? std::min(minY, y0) : y0;
        maxY = hasInk ? std::max(maxY, y1) : y1;
        hasInk = true;
    }
    picture = FallbackPicture{};
    picture.advance = pen;
    picture.scale = impl->scale;
    picture.isColor = true;
    // A blank character succeeds with its advance and no pixels.
    if (!hasInk) {
        return true;
    }
    picture.left = static_cast<float>(minX);
    picture.top = static_cast<float>(maxY);
    picture.width = maxX - minX;
    picture.height = maxY - minY;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4, 0);
    for (const Part& part : parts) {
        // The same rounding as for the bounds above, so each part falls inside the picture. With
        // tops of 100 and 80, maxY is 100 and the second part starts 20 rows down.
        const int x0 = static_cast<int>(std::lround(part.pen)) + part.left - minX;
        const int y0 = maxY - part.top;  // rows down from the picture's top
        for (int row = 0; row < part.height; ++row) {
            for (int column = 0; column < part.width * 4; ++column) {
                std::uint8_t& target =
                    picture.pixels[(static_cast<std::size_t>(y0 + row) * static_cast<std::size_t>(picture.width) +
                                    static_cast<std::size_t>(x0)) *
                                       4 +
                                   static_cast<std::size_t>(column)];
                // The larger byte wins where parts overlap, so a part's transparent margin cannot
                // erase its neighbour.
                target = std::max(target, part.rgba[static_cast<std::size_t>(row * part.width * 4 + column)]);
            }
        }
    }
    return true;
}

}  // namespace tt
