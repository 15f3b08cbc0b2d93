// Colour with four channels in 0..1.
#pragma once

namespace tt {

// Default values give opaque black, the same as Black(). Equality compares the four channels
// exactly, without a tolerance.
struct ColorRgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr bool operator==(const ColorRgba&) const = default;
    static constexpr ColorRgba White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr ColorRgba Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
};

}  // namespace tt
