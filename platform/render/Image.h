// An RGBA8 picture in memory, top row first: what the renderer reads back and PNGs hold.
#pragma once

#include <cstdint>
#include <vector>

namespace tt {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, rows top to bottom

    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    /// The pixel at column x, row y counted from the top; both must be inside the image.
    Pixel At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

}  // namespace tt
