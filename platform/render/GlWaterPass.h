// The frame's water surfaces: a fine grid per surface, moved by summed waves and shaded with
// the sky it mirrors (more of it at grazing angles), blended over what is drawn before it.
#pragma once

#include <string>

#include "platform/render/GlGpuMesh.h"
#include "platform/render/GlSceneUniforms.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderStats.h"

namespace tt {

class GlWaterPass {
public:
    /// Builds its program and grid in the current context; false with a one-line `error`.
    bool Create(std::string* error);
    /// Frees its GL objects; the context must still be current.
    ~GlWaterPass();

    /// Draws every water of the frame; blending and depth as the caller set them.
    void Draw(const RenderFrame& frame, const Mat4& viewProjection, RenderStats& stats);

    /// Its program, for the shadow map's uniforms.
    unsigned int Program() const { return program; }

private:
    unsigned int program = 0;
    SceneUniforms scene;
    int uOrigin = -1, uSize = -1, uTime = -1, uColor = -1, uSkyTop = -1, uSkyHorizon = -1;
    GpuMesh grid;
};

}  // namespace tt
