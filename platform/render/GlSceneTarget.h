// Where the 3D scene is drawn before the interface goes over it, by the way its edges are
// smoothed: straight into the window (no smoothing), into a multisampled framebuffer resolved
// into the window, or into a texture that an FXAA pass copies to the window. The interface is
// drawn into the window afterwards either way: its shapes and glyphs smooth their own edges.
// With FXAA a large window gets a scene of fewer pixels, scaled up with filtering instead of
// the FXAA pass: a software rasteriser's time goes with the pixels it shades and the texels it
// reads, and a phone's pixels are tiny.
#pragma once

#include <string>

#include "platform/render/RenderStats.h"

namespace tt {

enum class AntiAliasing { None, Multisample, Fxaa };

struct PixelCount {
    int width = 0;
    int height = 0;
};

class GlSceneTarget {
public:
    /// Builds what `mode` needs in the current context (the framebuffers follow the window's
    /// size at each Begin); false with a one-line `error`. A driver without multisampling
    /// gets FXAA instead.
    /// `maxScenePixels` caps the FXAA scene's size (0: the window's).
    bool Create(AntiAliasing mode, int maxScenePixels, std::string* error);
    /// Frees its GL objects; the context must still be current.
    ~GlSceneTarget();

    /// Switches to `mode` and `maxScenePixels` as Create would, freeing the buffers of the
    /// mode before; false with a one-line `error` when a shader does not build.
    bool SetMode(AntiAliasing mode, int maxScenePixels, std::string* error);

    AntiAliasing Mode() const { return mode; }

    /// Binds the target for the scene's passes in a window of `width` x `height` pixels and
    /// sets the viewport to the scene's size, which it returns (the window's or less).
    PixelCount Begin(int width, int height);
    /// Puts the scene into the window and leaves the window's framebuffer bound, depth test,
    /// blending and culling off.
    void End(RenderStats& stats);

private:
    void Resize(int width, int height);
    PixelCount SceneSize(int windowWidth, int windowHeight) const;
    void FreeBuffers();

    AntiAliasing mode = AntiAliasing::None;
    int samples = 0;
    int maxPixels = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int width = 0;  // the scene's
    int height = 0;
    unsigned int framebuffer = 0;
    unsigned int colorBuffer = 0;  // a multisampled renderbuffer, or the FXAA pass's texture
    unsigned int depthBuffer = 0;
    unsigned int fxaaProgram = 0;
    int uScene = -1;
    int uTexel = -1;
    unsigned int emptyVertexArray = 0;  // the FXAA triangle comes from the vertex index
};

}  // namespace tt
