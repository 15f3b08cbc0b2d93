// One offscreen window and GL context (Mesa's software renderer through SDL's offscreen
// driver) shared by the render tests, and pixel probes for what they draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderMath.h"
#include "platform/render/Window.h"

namespace tt::test {

constexpr int frameWidth = 540;
constexpr int frameHeight = 960;

/// The shared window, or null with the reason printed. It is never closed: closing the last
/// GL window unloads Mesa's driver module, whose globals still point at memory it keeps, and
/// LeakSanitizer would report that memory as lost (a game keeps its window for its whole run).
inline Window* SharedWindow() {
    static Window* window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        WindowOptions options;
        options.title = "render tests";
        options.width = frameWidth;
        options.height = frameHeight;
        options.isVsync = false;
        std::unique_ptr<Window> created = Window::Create(options, &error);
        if (created == nullptr) {
            std::fprintf(stderr, "render tests: no window: %s\n", error.c_str());
        }
        return created.release();
    }();
    return window;
}

/// A pixel's channels as ints, for arithmetic in probes.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb PixelAt(const RgbaImage& image, int x, int y) {
    const RgbaImage::Pixel p = image.At(x, y);
    return {p.r, p.g, p.b};
}

inline bool IsNear(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline Rgb ToRgb(ColorRgba c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f)};
}

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// Where a world point lands in the image (column, row from the top) for `camera`.
inline void ProjectToPixel(const RenderCamera& camera, Vec3 world, int& x, int& y) {
    const Mat4 viewProjection = Mat4::Perspective(camera.fieldOfViewY, static_cast<float>(frameWidth) / frameHeight,
                                                  camera.nearPlane, camera.farPlane) *
                                Mat4::View(camera.position, camera.rotation);
    const Vec3 ndc = viewProjection.TransformPoint(world);
    x = static_cast<int>((ndc.x * 0.5f + 0.5f) * frameWidth);
    y = static_cast<int>((0.5f - ndc.y * 0.5f) * frameHeight);
}

}  // namespace tt::test
