// What lies behind the scene on the far plane: the sky (when the camera clears to it), coloured
// by each view ray's height over the horizon, then the background gradient over it; an opaque
// gradient hides the sky.
#pragma once

#include <string>

#include "platform/render/GlBackgroundPass.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"

namespace tt {

class GlBackdropPass {
public:
    /// Builds its programs in the current context; false with a one-line `error`.
    bool Create(std::string* error);
    /// Frees its GL objects; the context must still be current.
    ~GlBackdropPass();

    /// Whether it hides everything behind it, so that it can go after the opaque meshes
    /// and fill only the pixels they left.
    static bool IsOpaque(const RenderFrame& frame) { return frame.background.IsOpaque(); }

    /// Draws it writing no depth, the depth test as the caller set it, into a viewport of
    /// `aspect` (width over height); leaves blending off.
    void Draw(const RenderFrame& frame, float aspect, RenderStats& stats);

private:
    unsigned int skyProgram = 0;
    int uTop = -1, uHorizon = -1, uForward = -1, uRight = -1, uUp = -1, uTanHalf = -1;
    unsigned int emptyArray = 0;  // the sky needs no attributes, but core GL wants a vertex array bound
    GlBackgroundPass gradient;
};

}  // namespace tt
