// A colour gradient over positions 0..1: colour keys and opacity keys, each interpolated
// linearly on its own between neighbouring keys and held flat before the first and after the
// last.
#pragma once

#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/Fields.h"

namespace tt {

struct GradientColorKey {
    ColorRgba color = ColorRgba::White();
    float time = 0.0f;  ///< position, 0..1

    bool operator==(const GradientColorKey&) const = default;
    void DescribeFields(FieldVisitor& visitor) {
        visitor.Field("color", color);
        visitor.Field("time", time);
    }
};

struct GradientAlphaKey {
    float alpha = 1.0f;  ///< opacity, 0..1
    float time = 0.0f;   ///< position, 0..1

    bool operator==(const GradientAlphaKey&) const = default;
    void DescribeFields(FieldVisitor& visitor) {
        visitor.Field("alpha", alpha);
        visitor.Field("time", time);
    }
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    bool operator==(const Gradient&) const = default;
    /// No colour key: nothing to draw.
    bool IsEmpty() const { return colorKeys.empty(); }
    /// Replaces both key sets.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
        colorKeys = std::move(colors);
        alphaKeys = std::move(alphas);
    }
    /// The colour and opacity at `time` (clamped to 0..1); without opacity keys fully opaque.
    ColorRgba Evaluate(float time) const;
    /// Fully opaque everywhere: no opacity key below 1 (no key at all counts as opaque).
    bool IsOpaque() const;
    /// The positions where the gradient bends: 0, 1 and every key between, sorted, each once.
    /// Linear interpolation between neighbouring stops reproduces the gradient exactly.
    std::vector<float> Stops() const;
};

}  // namespace tt
