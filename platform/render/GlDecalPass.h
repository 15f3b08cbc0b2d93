// Decals: each receiver mesh inside a decal's box is drawn again with the decal's picture
// mapped from the box, cut to the box and to faces turned towards the projector, blended over
// the surface, and pulled `offsetDistance` towards the eye so that it lies in front of it (and
// of other decals there with a smaller offset).
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/render/GlGpuMesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderMath.h"

namespace tt {

class GlDecalPass {
public:
    /// Builds its program and meshes (as finely divided as the renderer's, so that a decal lies
    /// exactly on its surface) in the current context; false with a one-line `error`.
    bool Create(int roundSegments, std::string* error);
    /// Frees its GL objects; the context must still be current.
    ~GlDecalPass();

    /// Draws the frame's decals on its opaque meshes into a `width` x `height` viewport; depth
    /// must hold those meshes. Each decal only touches the pixels its box covers. Adds its draw
    /// calls and triangles to the counts.
    void Draw(const RenderFrame& frame, const Mat4& viewProjection, int width, int height, int& drawCalls,
              long long& triangles);

    /// Pictures that could not be read since the last call, one a line ("" when none).
    std::string TakeErrors();

private:
    /// The picture's texture, read once; 0 when it does not read.
    unsigned int Texture(const std::string& path);

    unsigned int program = 0;
    std::array<GpuMesh, 5> meshes{};
    std::map<std::string, unsigned int> textures;
    std::string errors;
    std::vector<std::size_t> receivers;

    int uViewProjection = -1, uModel = -1, uNormalMatrix = -1, uCameraPosition = -1, uOffset = -1;
    int uDecalPosition = -1, uDecalRight = -1, uDecalUp = -1, uDecalForward = -1, uDecalSize = -1;
    int uColor = -1, uTexture = -1, uLightDirection = -1, uLightColor = -1, uAmbient = -1, uFogColor = -1, uFogRange = -1;
};

}  // namespace tt
