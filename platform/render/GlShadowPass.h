// The sun's shadow map: the opaque meshes drawn once more, depth only, from the light, over a
// square of ground in front of the camera; the lit and water programs read it back through
// SunShare. Sized for a software rasteriser: one small depth texture, one filtered read a pixel.
#pragma once

#include <string>

#include "platform/render/GlMeshPass.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderStats.h"

namespace tt {

class GlShadowPass {
public:
    /// The texture unit the map is bound to while the scene is drawn.
    static constexpr int textureUnit = 3;

    /// Builds its program, depth texture and framebuffer of `size` x `size` texels in the
    /// current context (0: no map, every point in sunlight); false with a one-line `error`.
    bool Create(int size, std::string* error);
    /// Frees its GL objects; the context must still be current.
    ~GlShadowPass();

    /// Makes the map `size` texels across (0: none, its texture shrunk to one texel).
    void Resize(int size);

    bool HasMap() const { return size > 0; }

    /// Fits the light's view to the frame and draws the prepared opaque meshes of `meshes`
    /// into the map; leaves the map bound on its unit and the caller's framebuffer unbound
    /// (the caller binds its own and sets its viewport again).
    void Draw(const RenderFrame& frame, GlMeshPass& meshes, RenderStats& stats);

    /// Sets the map's uniforms in `target` (which has SunShare), leaving it in use.
    void SetUniforms(unsigned int program) const;

private:
    /// Gives the bound depth texture `size` texels (at least one) and clears it: all lit.
    bool MakeStorage();
    void FitLight(const RenderFrame& frame);

    int size = 0;
    unsigned int program = 0;
    int uLightViewProjection = -1;
    unsigned int texture = 0;
    unsigned int framebuffer = 0;
    Mat4 lightViewProjection;
    float texelWorld = 0.0f;  // one texel's width on the ground
};

}  // namespace tt
