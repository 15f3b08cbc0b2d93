// The camera, light and fog uniforms that the lit, water and overlay programs share.
#pragma once

#include "platform/render/RenderFrame.h"
#include "platform/render/RenderMath.h"

namespace tt {

/// Locations of the shared uniforms in one program; -1 where the program has none.
struct SceneUniforms {
    int viewProjection = -1;
    int cameraPosition = -1;
    int fogColor = -1;
    int fogRange = -1;
    int lightDirection = -1;
    int lightColor = -1;
    int ambient = -1;

    void Find(unsigned int program);
    /// Sets them from `frame` in the program in use (an empty fog range means no fog).
    void Set(const Mat4& viewProjection, const RenderFrame& frame) const;
};

}  // namespace tt
