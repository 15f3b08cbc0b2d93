// The two-colour gradient behind the scene: both colours picked from a palette, the first fully
// opaque at the top edge fading to the second, fully transparent, at the bottom, over the
// camera's clear colour.
#pragma once

#include <array>
#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"
#include "platform/core/Gradient.h"

namespace tt {

class CameraManager : public Component {
public:
    static constexpr const char* typeName = "CameraManager";
    const char* TypeName() const override { return typeName; }

    std::vector<ColorRgba> colors;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("colors", colors); }
    void ValidateContent(ContentFaultReport& report) const override;

    /// Applies a gradient from palette colour `index1` to palette colour `index2` to the
    /// scene's gradient background; both indices must lie inside the palette.
    void SetColor(int index1, int index2);

    const std::array<GradientColorKey, 2>& ColorKeys() const { return colorKey; }
    const std::array<GradientAlphaKey, 2>& AlphaKeys() const { return alphaKey; }

private:
    std::array<GradientColorKey, 2> colorKey{};
    std::array<GradientAlphaKey, 2> alphaKey{};
};

}  // namespace tt
