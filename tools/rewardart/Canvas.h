// A picture being drawn for content: straight-alpha RGBA, "over" blending, and text from a
// FreeType face, turned by any angle.
#pragma once

#include <string>

#include "platform/core/ColorRgba.h"
#include "platform/render/Image.h"

namespace tt::rewardart {

class Picture {
public:
    Picture(int width, int height);

    /// Blends `color` with coverage `coverage` (0..1) over the pixel at column x, row y (from
    /// the top); outside the picture nothing happens.
    void Blend(int x, int y, ColorRgba color, float coverage);
    /// Draws `text` centred on (cx, cy) (pixels, y down) in the font at `pixelSize`, its baseline
    /// turned `degrees` clockwise; false with `error` when the font cannot be read.
    bool DrawText(const std::string& fontPath, const std::string& text, float pixelSize, float cx, float cy, float degrees,
                  ColorRgba color, std::string* error);

    const RgbaImage& Image() const { return image; }
    RgbaImage& Image() { return image; }

private:
    RgbaImage image;
};

}  // namespace tt::rewardart
