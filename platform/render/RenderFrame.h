// What one frame draws, as plain data: the renderer only reads it. Built from the scene each
// frame; no scene type appears here, so the renderer can be tested on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/Gradient.h"
#include "platform/core/Quat.h"
#include "platform/core/Rect.h"
#include "platform/core/TextAlignment.h"
#include "platform/core/Vec3.h"

namespace tt {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane };

/// A unit primitive (box 1x1x1, sphere diameter 1, capsule 1 wide 2 high, cylinder 1 wide
/// 2 high, plane 10x10 in x/z facing +y), placed by position, rotation and scale.
struct RenderMesh {
    MeshKind kind = MeshKind::Box;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    ColorRgba color = ColorRgba::White();
    bool castsShadow = false;  ///< draws a soft blob shadow on the ground below
};

/// A polyline in world space, drawn as a camera-facing ribbon.
struct RenderLine {
    std::vector<Vec3> points;
    ColorRgba color = ColorRgba::White();
    float width = 0.1f;
    bool isDotted = false;
};

/// Text in world space, centred on `position`, facing along `rotation`'s forward.
struct RenderLabel {
    std::string text;
    Vec3 position;
    Quat rotation;
    float height = 0.5f;  ///< height of a capital letter in world units
    ColorRgba color = ColorRgba::White();
    /// World units the text may span (0: any): a longer one shrinks, then is cut.
    float maxWidth = 0.0f;
    bool isShadow = false;  ///< the glyphs' shape alone in `color`: an emoji's too
};

/// A picture in the world facing the viewer, centred on `position`, `size` world units high.
struct RenderSprite {
    std::string sprite;  ///< a PNG file
    Vec3 position;
    float size = 1.0f;
    ColorRgba color = ColorRgba::White();
};

/// A burst of particles at `origin`, `age` seconds after it started.
struct RenderParticles {
    Vec3 origin;
    float age = 0.0f;
    float lifetime = 1.0f;
    int count = 40;
    float speed = 4.0f;
    float size = 0.15f;
    ColorRgba color = ColorRgba::White();
    bool isMultiColored = false;  ///< confetti
    float flashSize = 0.0f;       ///< across the flash at its start; 0 for none
    float ringSize = 0.0f;        ///< radius the flat shock ring grows to; 0 for none
    float shake = 0.0f;           ///< the drawn camera's shake close by; 0 for none
    int debrisCount = 0;          ///< heavier pieces besides the particles
    ColorRgba debrisColor{0.25f, 0.2f, 0.18f, 1.0f};
    ColorRgba flashColor{1.0f, 0.95f, 0.75f, 1.0f};
    float ringSeconds = 0.5f;  ///< how long the ring takes to grow out and fade
    bool isRound = false;      ///< round particles (droplets) instead of spinning squares
    unsigned seed = 0;
    Vec3 gravity{0.0f, -9.81f, 0.0f};  ///< pulls the particles down as they age
};

/// A translucent water surface at height `position.y`, covering `size` in x/z.
struct RenderWater {
    Vec3 position;
    Vec3 size{200.0f, 0.0f, 400.0f};
    ColorRgba color{0.1f, 0.45f, 0.75f, 0.75f};
};

/// A picture projected along `rotation`'s forward onto the surfaces inside a box of `size`
/// centred on `position`, drawn `offsetDistance` nearer the eye than those surfaces.
struct RenderDecal {
    Vec3 position;
    Quat rotation;
    Vec3 size = Vec3::One();
    std::string texture;  ///< a PNG file
    ColorRgba color = ColorRgba::White();
    float offsetDistance = 0.0f;
};

struct RenderCamera {
    Vec3 position{0.0f, 10.0f, -10.0f};
    Quat rotation;
    float fieldOfViewY = 60.0f;  ///< degrees
    float nearPlane = 0.1f;
    float farPlane = 500.0f;
    bool isSkyClear = false;  ///< clear to the sky gradient instead of `background`
    ColorRgba background{0.2f, 0.3f, 0.4f, 1.0f};
    ColorRgba skyTop{0.35f, 0.6f, 0.95f, 1.0f};
    ColorRgba skyHorizon{0.85f, 0.92f, 1.0f, 1.0f};
};

struct RenderLight {
    Vec3 direction{-0.3f, -1.0f, 0.4f};  ///< direction the light travels
    ColorRgba color{1.0f, 0.97f, 0.9f, 1.0f};
    ColorRgba ambient{0.45f, 0.47f, 0.52f, 1.0f};
    ColorRgba fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
};

/// A piece of the flat interface over the view, in screen pixels from the bottom-left: a shape
/// (a rectangle, rounded or soft, plain or with a sprite) or a text in a rectangle.
struct RenderUiItem {
    enum class Kind { Shape, Text };
    Kind kind = Kind::Shape;
    Rect rect;
    ColorRgba color = ColorRgba::White();
    std::optional<Rect> clip;  ///< drawn only inside it
    /// Degrees counter-clockwise about the rectangle's centre (a turning wheel); the clip stays upright.
    float rotation = 0.0f;
    // Shapes
    float cornerRadius = 0.0f;  ///< pixels
    float softness = 0.0f;      ///< pixels of blurred edge
    std::string sprite;         ///< a PNG file; empty for a plain shape
    bool isPreservingAspect = false;
    // Texts
    std::string text;
    float fontSize = 0.0f;  ///< pixels per em
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool isWrapping = false;
    /// A line too wide for the rectangle shrinks, then is cut with an ellipsis.
    bool isFitting = false;
    ColorRgba shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool hasCaret = false;  ///< a caret after the text (a focused text field)
    ColorRgba caretColor = ColorRgba::White();
    /// The label it comes from: its layout is kept while its text, size and width stay.
    std::uintptr_t key = 0;
};

struct RenderFrame {
    RenderCamera camera;
    RenderLight light;
    std::vector<RenderMesh> meshes;
    std::vector<RenderLine> lines;
    std::vector<RenderLabel> labels;
    std::vector<RenderSprite> sprites;
    std::vector<RenderParticles> particles;
    std::vector<RenderWater> waters;
    std::vector<RenderDecal> decals;
    /// Drawn over the clear colour (or sky) behind everything, top (0) to bottom (1).
    Gradient background;
    /// The interface, in drawing order (later items on top), over everything else.
    std::vector<RenderUiItem> ui;
    float time = 0.0f;  ///< game time, for moving water
    /// Where blob shadows fall when no mesh lies below the caster (meshes below catch them).
    float shadowGroundY = 0.0f;
};

}  // namespace tt
