// The background gradient over the clear colour: a strip across the whole drawable with a row
// of vertices at every stop of the gradient, so that the GPU's linear blend between rows is
// the gradient itself. It lies on the far plane and writes no depth; blended over what is
// there where it is not opaque.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Gradient.h"

namespace tt {

/// One vertex of the strip: clip-space x and y, and the colour there.
struct BackgroundVertex {
    float x = 0.0f;
    float y = 0.0f;
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

/// The strip for `gradient`, two vertices per stop from the top edge (position 0) down to the
/// bottom (1), as a triangle strip; empty for an empty gradient.
std::vector<BackgroundVertex> BuildBackgroundStrip(const Gradient& gradient);

class GlBackgroundPass {
public:
    /// Builds its program in the current context; false with a one-line `error`.
    bool Create(std::string* error);
    /// Frees its GL objects; the context must still be current.
    ~GlBackgroundPass();

    /// Draws `gradient` over the whole viewport; nothing for an empty gradient. The depth test
    /// is the caller's: off, it paints every pixel; GL_LEQUAL after opaque meshes, only the
    /// pixels they left. Returns the triangles drawn (one draw call when any).
    int Draw(const Gradient& gradient);

private:
    unsigned int program = 0;
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0;
    std::vector<BackgroundVertex> vertices;
};

}  // namespace tt
