/*
 * Keeps a glyph atlas in memory and copies it to one GL texture. Bind sends the pixels only when
 * the atlas reports a change, so glyphs must be added before Bind to show in the draw.
 */
#include "platform/render/GlGlyphTexture.h"

#include <epoxy/gl.h>

#include "platform/render/GlMipmaps.h"

namespace tt {

bool GlGlyphTexture::Create(const std::string& fontPath, int glyphPixelSize, std::string* error) {
    atlas = GlyphAtlas::Create(fontPath, glyphPixelSize, error);
    if (atlas == nullptr) {
        return false;
    }
    texture = CreateMipmappedTexture();
    return true;
}

GlGlyphTexture::~GlGlyphTexture() { glDeleteTextures(1, &texture); }

void GlGlyphTexture::Bind() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (atlas->IsChanged()) {
        UploadWithMipmaps(atlas->Size(), atlas->Rows(), 4, atlas->Pixels().data());
        atlas->MarkUploaded();
    }
}

// With 512 columns and 128 rows this gives 4.
float GlGlyphTexture::RowsScale() const { return static_cast<float>(atlas->Size()) / static_cast<float>(atlas->Rows()); }

}  // namespace tt
