/*
 * Turns a gradient into a triangle strip in clip space and draws it with its own small program.
 * Create sets up the vertex layout once; each Draw rebuilds the strip, uploads it anew and leaves
 * blending off and depth writes on, whatever they were before. An empty gradient returns before
 * any GL call.
 */
#include "platform/render/GlBackgroundPass.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/GlShaders.h"

namespace tt {

namespace {

const ShaderSources backgroundShader{
    "background",
    R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition, 1.0, 1.0);  // on the far plane: behind every mesh
}
)",
    R"(precision highp float;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vColor;
}
)",
};

}  // namespace

// Positions run down while clip-space y runs up: a stop at 0 gives y 1, at 0.25 gives 0.5 and at 1
// gives -1. Left comes before right in each row, the zigzag a strip needs.
std::vector<BackgroundVertex> BuildBackgroundStrip(const Gradient& gradient) {
    std::vector<BackgroundVertex> strip;
    if (gradient.IsEmpty()) {
        return strip;
    }
    for (const float stop : gradient.Stops()) {
        const ColorRgba c = gradient.Evaluate(stop);
        const float y = 1.0f - 2.0f * stop;
        strip.push_back({-1.0f, y, c.r, c.g, c.b, c.a});
        strip.push_back({1.0f, y, c.r, c.g, c.b, c.a});
    }
    return strip;
}

bool GlBackgroundPass::Create(std::string* error) {
    program = BuildProgram(backgroundShader, error);
    if (program == 0) {
        return false;
    }
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableVertexAttribArray(0);
    // The pointer calls record the buffer bound at this moment in the vertex array, so the bind
    // has to come first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(BackgroundVertex),
                          reinterpret_cast<const void*>(offsetof(BackgroundVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BackgroundVertex),
                          reinterpret_cast<const void*>(offsetof(BackgroundVertex, r)));
    glBindVertexArray(0);
    return true;
}

GlBackgroundPass::~GlBackgroundPass() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteProgram(program);
}

int GlBackgroundPass::Draw(const Gradient& gradient) {
    vertices = BuildBackgroundStrip(gradient);
    if (vertices.empty()) {
        return 0;
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const bool isBlended = !gradient.IsOpaque();
    if (isBlended) {
        glEnable(GL_BLEND);
        // The alpha factors keep an opaque target opaque: 0.5 over 1 gives 0.5 + 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BackgroundVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size()));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Two vertices start the strip and each further one adds a triangle: three stops make 6
    // vertices and 4 triangles.
    return static_cast<int>(vertices.size()) - 2;
}

}  // namespace tt
