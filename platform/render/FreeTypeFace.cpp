/*
 * Backs FontFace with a FreeType library and face of its own per object, both owned by Impl. Open
 * builds them step by step, and the other methods read the one face at the size set there.
 * FreeType reports these distances in 1/64 pixel, hence the divisions by 64.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/render/FontFace.h"

namespace tt {

namespace {

// FreeType can be built without its error texts and then returns null, so the number stands in.
std::string FreeTypeFault(FT_Error code) {
    const char* text = FT_Error_String(code);
    return text != nullptr ? std::string(text) : "FreeType error " + std::to_string(code);
}

}  // namespace

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face goes first: closing the library also destroys its faces, and releasing one
    // afterwards would touch freed memory.
    ~Impl() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs to delete it.
FontFace::~FontFace() = default;

// Every early return destroys the local Impl, which releases whatever was opened up to then.
std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int pixelSize, std::string* error) {
    auto impl = std::make_unique<Impl>();
    const auto fail = [&](const std::string& message) {
        if (error != nullptr) {
            *error = message;
        }
        return nullptr;
    };
    if (FT_Error code = FT_Init_FreeType(&impl->library); code != 0) {
        impl->library = nullptr;
        return fail("cannot start FreeType: " + FreeTypeFault(code));
    }
    if (FT_Error code = FT_New_Face(impl->library, path.c_str(), 0, &impl->face); code != 0) {
        impl->face = nullptr;
        return fail("cannot load font " + path + ": " + FreeTypeFault(code));
    }
    // A width of 0 means the same as the height.
    if (FT_Error code = FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelSize)); code != 0) {
        return fail("cannot size font " + path + " to " + std::to_string(pixelSize) + " px: " + FreeTypeFault(code));
    }
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

float FontFace::LineHeight() const { return static_cast<float>(impl->face->size->metrics.height) / 64.0f; }
float FontFace::Ascender() const { return static_cast<float>(impl->face->size->metrics.ascender) / 64.0f; }
// FreeType counts down from the baseline as negative: -320 becomes 5 pixels.
float FontFace::Descender() const { return -static_cast<float>(impl->face->size->metrics.descender) / 64.0f; }

unsigned FontFace::GlyphIndex(char32_t code) const { return FT_Get_Char_Index(impl->face, code); }

float FontFace::Kerning(unsigned left, unsigned right) const {
    FT_Vector kerning;
    // Index 0 is the missing glyph, which has no pairs to kern.
    if (!FT_HAS_KERNING(impl->face) || left == 0 || right == 0 ||
        FT_Get_Kerning(impl->face, left, right, FT_KERNING_DEFAULT, &kerning) != 0) {
        return 0.0f;
    }
    return static_cast<float>(kerning.x) / 64.0f;
}

bool FontFace::Render(char32_t code, Bitmap& bitmap) {
    // Loads and rasterises into the face's single glyph slot, overwriting the previous glyph
    // there. A code the font lacks loads glyph 0, so GlyphIndex is the way to tell it apart.
    if (FT_Load_Char(impl->face, code, FT_LOAD_RENDER) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = impl->face->glyph;
    bitmap.advance = static_cast<float>(slot->advance.x) / 64.0f;
    bitmap.left = static_cast<float>(slot->bitmap_left);
    bitmap.top = static_cast<float>(slot->bitmap_top);
    bitmap.width = static_cast<int>(slot->bitmap.width);
    bitmap.height = static_cast<int>(slot->bitmap.rows);
    bitmap.pitch = slot->bitmap.pitch;
    // Borrowed from the slot, not copied. Step between rows by pitch, which may differ from width.
    bitmap.rows = slot->bitmap.buffer;
    return true;
}

}  // namespace tt
