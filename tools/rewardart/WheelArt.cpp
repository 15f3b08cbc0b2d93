/*
 * Draws the prize wheel and its pointer by testing a grid of sample points in each pixel against
 * simple shapes and blending the averages into a Picture. DrawWheel paints the disc first and the
 * labels over it. Sector bounds and multipliers come from SpinWheel, so the picture follows the
 * rules of the game. Angles run clockwise from the top in degrees, and offsets from the centre
 * have dy pointing up, although pixel rows count downwards.
 */
#include <cmath>

#include "Art.h"
#include "Canvas.h"
#include "game/screens/SpinWheel.h"

namespace tt::rewardart {

namespace {

constexpr float pi = 3.14159265f;
constexpr int samples = 4;  // per side of a pixel, for smooth edges

// Multipliers other than 2, 3 and 4 share the default colour, so only their labels would tell them
// apart.
ColorRgba SectorColor(int multiplier) {
    switch (multiplier) {
        case 2:
            return {0.25f, 0.56f, 0.96f, 1.0f};
        case 3:
            return {0.22f, 0.78f, 0.45f, 1.0f};
        case 4:
            return {0.99f, 0.62f, 0.16f, 1.0f};
        default:
            return {0.93f, 0.27f, 0.45f, 1.0f};
    }
}

/// Degrees clockwise from the top of the point (dx right, dy up from the centre), in [0, 360).
float ClockwiseFromTop(float dx, float dy) {
    // The arguments are swapped from the usual atan2(y, x), which puts zero at the top and turns
    // clockwise: a point to the right (1, 0) gives 90, and one to the left (-1, 0) gives -90,
    // returned as 270.
    float degrees = std::atan2(dx, dy) * 180.0f / pi;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

/// Index of the sector the angle falls in.
std::size_t SectorAt(float degrees) {
    // The last sector that starts at or before the angle wins, so the sectors must be in ascending
    // order of from. With starts at 0, 90 and 200, an angle of 120 gives index 1.
    const auto sectors = SpinWheel::Sectors();
    std::size_t index = 0;
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        if (degrees >= sectors[i].from) {
            index = i;
        }
    }
    return index;
}

/// Angular distance in degrees from the nearest sector bound.
float FromBound(float degrees) {
    float nearest = 360.0f;
    for (const WheelSector& sector : SpinWheel::Sectors()) {
        // The distance is also taken the other way round the circle: at 359 degrees, a bound at 0
        // is 359 away one way and 1 the other.
        const float d = std::fabs(degrees - sector.from);
        nearest = std::min({nearest, d, 360.0f - d});
    }
    return nearest;
}

}  // namespace

bool DrawWheel(int size, const std::string& fontPath, RgbaImage& out, std::string* error) {
    Picture picture(size, size);
    // Radii are in pixels and scale with the size. At 768 the centre is 384, the rim about 376,
    // the face about 334 and the hub about 61.
    const float centre = static_cast<float>(size) * 0.5f;
    const float rim = centre * 0.98f;
    const float face = centre * 0.87f;
    const float hub = centre * 0.16f;
    const ColorRgba rimColor{0.24f, 0.16f, 0.42f, 1.0f};
    const ColorRgba lineColor{1.0f, 1.0f, 1.0f, 1.0f};
    const ColorRgba hubColor{1.0f, 0.86f, 0.3f, 1.0f};
    const ColorRgba pegEdge{0.72f, 0.5f, 0.1f, 1.0f};
    const ColorRgba pegLight{1.0f, 0.98f, 0.85f, 1.0f};
    const float lineWidth = static_cast<float>(size) * 0.006f;  // pixels each side of a bound
    const float step = 1.0f / static_cast<float>(samples);
    // Each pixel is the mean of its samples inside the rim; its alpha is their share.
    const auto colorAt = [&](float dx, float dy, float r) {
        // The hub is tested before the sectors, so the white lines stop at its edge. Its outer
        // fifth is a dark ring.
        if (r <= hub) {
            return r > hub * 0.8f ? rimColor : hubColor;
        }
        if (r > face) {
            // A peg on the rim at every bound, where the pointer ticks: round, with a darker
            // edge and a spot of light.
            const float stud = (rim + face) * 0.5f;
            // The peg's radius is 0.4 of the ring's width, which leaves a tenth of that width free
            // on either side.
            const float peg = (rim - face) * 0.4f;
            for (const WheelSector& sector : SpinWheel::Sectors()) {
                const float a = sector.from * pi / 180.0f;
                const float sx = dx - std::sin(a) * stud;
                const float sy = dy - std::cos(a) * stud;
                // Measured in peg radii, so 1 is the peg's edge whatever the wheel's size.
                const float d = std::sqrt(sx * sx + sy * sy) / peg;
                if (d < 1.0f) {
                    // The spot of light is a circle of radius 0.3 (0.09 squared) centred 0.35 left
                    // of and 0.35 above the peg's middle.
                    const float hx = sx / peg + 0.35f;
                    const float hy = sy / peg - 0.35f;
                    if (hx * hx + hy * hy < 0.09f) {
                        return pegLight;
                    }
                    return d > 0.75f ? pegEdge : hubColor;
                }
            }
            return rimColor;
        }
        const float degrees = ClockwiseFromTop(dx, dy);
        // Angle in radians times radius is a length along the arc, so the line keeps its width in
        // pixels instead of widening like a wedge towards the face.
        if (FromBound(degrees) * pi / 180.0f * r < lineWidth) {
            return lineColor;
        }
        const ColorRgba base = SectorColor(SpinWheel::Sectors()[SectorAt(degrees)].multiplier);
        // Grows from 0 at the hub to 0.12 at the face; the sums are capped because 0.99 + 0.12
        // would pass 1.
        const float shine = 0.12f * (r - hub) / (face - hub);  // a little light toward the rim
        return ColorRgba{std::min(1.0f, base.r + shine), std::min(1.0f, base.g + shine), std::min(1.0f, base.b + shine),
                         1.0f};
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float red = 0.0f, green = 0.0f, blue = 0.0f;
            int inside = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit in the middle of their cells, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    const float dx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step - centre;
                    const float dy = centre - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step);
                    const float r = std::sqrt(dx * dx + dy * dy);
                    if (r > rim) {
                        continue;
                    }
                    const ColorRgba c = colorAt(dx, dy, r);
                    red += c.r;
                    green += c.g;
                    blue += c.b;
                    ++inside;
                }
            }
            if (inside > 0) {
                // Dividing by the samples counted, not by all 16, keeps edge pixels from
                // darkening: with 8 inside, the colour is the mean of those 8 and the coverage is
                // 0.5.
                const float n = static_cast<float>(inside);
                picture.Blend(x, y, {red / n, green / n, blue / n, 1.0f}, n / static_cast<float>(samples * samples));
            }
        }
    }
    const auto sectors = SpinWheel::Sectors();
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        const float from = sectors[i].from;
        // The last sector has no successor and runs to the full turn.
        const float to = i + 1 < sectors.size() ? sectors[i + 1].from : 360.0f;
        const float middle = (from + to) * 0.5f;
        const int multiplier = SpinWheel::MultiplierAt(middle);
        const float a = middle * pi / 180.0f;
        const float at = (hub + face) * 0.58f;
        const float cx = centre + std::sin(a) * at;
        const float cy = centre - std::cos(a) * at;
        const std::string label = "x" + std::to_string(multiplier);
        // Read from the centre outwards: the letters' tops face the rim.
        const float turn = middle - 90.0f;
        // The shadow is drawn before the white letters so that they cover it.
        const float shadow = static_cast<float>(size) * 0.006f;
        if (!picture.DrawText(fontPath, label, static_cast<float>(size) * 0.085f, cx + shadow, cy + shadow, turn,
                              {0.1f, 0.05f, 0.2f, 0.45f}, error) ||
            !picture.DrawText(fontPath, label, static_cast<float>(size) * 0.085f, cx, cy, turn, {1, 1, 1, 1}, error)) {
            return false;
        }
    }
    // Reached only when every label was drawn, so a failure leaves the caller's image unchanged.
    out = picture.Image();
    return true;
}

// Counts two shapes per pixel: the whole wedge and a smaller body inside it. Every body sample is
// also an edge sample, so the border is whatever the body leaves uncovered.
RgbaImage DrawPointer(int width, int height) {
    Picture picture(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float step = 1.0f / static_cast<float>(samples);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int body = 0;
            int edge = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step;
                    // A wedge from the full width at the top to a point at the bottom.
                    const float half = (1.0f - py / h) * w * 0.5f;
                    // At 96 by 120, half is 24 pixels at py 60, and the body there reaches 16.32
                    // from the middle line. The side inset of 7.68 closes the body at py 100.8.
                    const float off = std::fabs(px - w * 0.5f);
                    if (off <= half) {
                        ++edge;
                        if (off <= half - w * 0.08f && py > h * 0.06f && py < h * 0.9f) {
                            ++body;
                        }
                    }
                }
            }
            const float n = static_cast<float>(samples * samples);
            // The wedge goes first in the border colour; in the other order it would cover the
            // body.
            picture.Blend(x, y, {0.24f, 0.16f, 0.42f, 1.0f}, static_cast<float>(edge) / n);
            picture.Blend(x, y, {1.0f, 0.86f, 0.3f, 1.0f}, static_cast<float>(body) / n);
        }
    }
    return picture.Image();
}

}  // namespace tt::rewardart
