/*
 * Draws the screen-space layer in one blended pass. Draw gathers the items, has the batch builder
 * turn them into one triangle list while the sprite atlas takes in their pictures, uploads changed
 * pages and the vertices, then issues a draw call per batch. The builder, atlas and page textures
 * persist between frames, so a page is sent again only after it changes. Create must have
 * succeeded before Draw.
 */
#include "platform/render/GlUiPass.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/GlMipmaps.h"
#include "platform/render/GlShaders.h"
#include "platform/render/WorldSprites.h"

namespace tt {

// The attribute sizes in Create add up to the same figure: 2 + 2 + 4 + 4 + 3 + 4 = 19. A new field
// needs its attribute there and in the shader.
static_assert(sizeof(UiVertex) == 19 * sizeof(float), "interface vertices are uploaded as packed floats");

bool GlUiPass::Create(std::string* error) {
    program = BuildProgram(uiShader, error);
    if (program == 0) {
        return false;
    }
    uScreen = glGetUniformLocation(program, "uScreen");
    uGlyphs = glGetUniformLocation(program, "uGlyphs");
    uGlyphRows = glGetUniformLocation(program, "uGlyphRows");
    uSprites = glGetUniformLocation(program, "uSprites");
    uSpriteRows = glGetUniformLocation(program, "uSpriteRows");

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const struct {
        GLuint location;
        GLint size;
        std::size_t offset;
    } attributes[] = {{0, 2, offsetof(UiVertex, x)},      {1, 2, offsetof(UiVertex, u)},
                      {2, 4, offsetof(UiVertex, color)},  {3, 4, offsetof(UiVertex, localX)},
                      {4, 3, offsetof(UiVertex, radius)}, {5, 4, offsetof(UiVertex, clipX0)}};
    for (const auto& attribute : attributes) {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(attribute.offset));
    }
    // The vertex array keeps the attribute layout and its source buffer, but not the
    // GL_ARRAY_BUFFER binding, so Draw binds the buffer again before filling it.
    glBindVertexArray(0);
    return true;
}

// GL ignores the name 0, so this also suits an object whose Create failed early.
GlUiPass::~GlUiPass() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteTextures(static_cast<GLsizei>(spriteTextures.size()), spriteTextures.data());
    glDeleteProgram(program);
}

void GlUiPass::Draw(const RenderFrame& frame, int width, int height, GlGlyphTexture& glyphs, RenderStats& stats) {
    const std::vector<RenderUiItem>* items = &frame.ui;
    if (!frame.sprites.empty()) {
        withSprites.clear();
        ProjectWorldSprites(frame, width, height, withSprites);
        // There is no depth test, so order decides what covers what: interface items follow the
        // world pictures and land on top.
        withSprites.insert(withSprites.end(), frame.ui.begin(), frame.ui.end());
        items = &withSprites;
    }
    if (items->empty()) {
        return;
    }
    ui.Build(*items, glyphs.Atlas(), sprites);
    stats.labelsLaidOut = ui.LaidOutCount();
    const std::vector<UiVertex>& vertices = ui.Vertices();
    if (vertices.empty()) {
        return;
    }
    // Comes before the glyph texture is bound, because uploading binds pages on the active unit
    // and would displace it.
    UploadSprites();
    glyphs.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(uScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uGlyphs, 0);
    glUniform1f(uGlyphRows, glyphs.RowsScale());
    glUniform1i(uSprites, 1);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE1);
    for (const UiBatch& batch : ui.Batches()) {
        if (batch.spritePage >= 0) {
            glBindTexture(GL_TEXTURE_2D, spriteTextures[static_cast<std::size_t>(batch.spritePage)]);
            // A page's texture is only as tall as its rows in use, hence a scale per page: 1 when
            // full, 2 when half the rows exist.
            glUniform1f(uSpriteRows,
                        static_cast<float>(SpriteAtlas::pageSize) / static_cast<float>(sprites.Rows(batch.spritePage)));
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        ++stats.uiDrawCalls;
        stats.Count(static_cast<long long>(batch.count / 3));
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlUiPass::UploadSprites() {
    for (int page = 0; page < sprites.PageCount(); ++page) {
        // Textures are added in page order, so a page's number is also its index here.
        if (static_cast<std::size_t>(page) >= spriteTextures.size()) {
            spriteTextures.push_back(CreateMipmappedTexture());
        }
        if (sprites.IsChanged(page)) {
            glBindTexture(GL_TEXTURE_2D, spriteTextures[static_cast<std::size_t>(page)]);
            UploadWithMipmaps(SpriteAtlas::pageSize, sprites.Rows(page), 4, sprites.Pixels(page).data());
            sprites.MarkUploaded(page);
        }
    }
}

}  // namespace tt
