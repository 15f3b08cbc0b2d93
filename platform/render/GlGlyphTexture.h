// The glyph atlas and its texture, shared by the labels in the world and the interface.
#pragma once

#include <memory>
#include <string>

#include "platform/render/GlyphAtlas.h"

namespace tt {

class GlGlyphTexture {
public:
    /// Opens the font and makes the texture in the current context; false with a one-line
    /// `error` when the font is missing or unreadable.
    bool Create(const std::string& fontPath, int glyphPixelSize, std::string* error);
    /// Frees the texture; the context must still be current.
    ~GlGlyphTexture();

    GlyphAtlas& Atlas() { return *atlas; }
    /// Binds the texture to unit 0, sending the atlas again when glyphs were added.
    void Bind();
    /// What the shaders scale the atlas's v coordinates by (only its used rows are sent).
    float RowsScale() const;

private:
    std::unique_ptr<GlyphAtlas> atlas;
    unsigned int texture = 0;
};

}  // namespace tt
