// The interface over everything: the world's pictures projected to the screen first, then the
// interface items, in one upload and a draw call per sprite page they use.
#pragma once

#include <string>
#include <vector>

#include "platform/render/GlGlyphTexture.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UiBatchBuilder.h"

namespace tt {

class GlUiPass {
public:
    /// Builds its program and buffer in the current context; false with a one-line `error`.
    bool Create(std::string* error);
    /// Frees its GL objects; the context must still be current.
    ~GlUiPass();

    /// Draws into a `width` x `height` viewport without depth, blended; counts its calls in
    /// both stats.drawCalls and stats.uiDrawCalls.
    void Draw(const RenderFrame& frame, int width, int height, GlGlyphTexture& glyphs, RenderStats& stats);

    /// Pictures that could not be read since the last call, one a line ("" when none).
    std::string TakeErrors() { return sprites.TakeErrors(); }

private:
    void UploadSprites();

    unsigned int program = 0;
    int uScreen = -1, uGlyphs = -1, uGlyphRows = -1, uSprites = -1, uSpriteRows = -1;
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0;
    std::vector<unsigned int> spriteTextures;  // one per sprite page
    SpriteAtlas sprites;
    UiBatchBuilder ui;
    std::vector<RenderUiItem> withSprites;  // this frame's world pictures and interface
};

}  // namespace tt
