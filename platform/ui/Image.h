// A picture in a widget's rectangle: a solid or rounded rectangle in a colour, or a sprite from
// a PNG tinted by that colour, optionally kept at its own proportions. An image that is a
// pointer target takes the presses that land on it (panels that cover the view).
#pragma once

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"

namespace tt {

class Image : public Component {
public:
    static constexpr const char* typeName = "Image";
    const char* TypeName() const override { return typeName; }

    ColorRgba color = ColorRgba::White();
    AssetPath sprite;
    /// Rounds the corners, in reference pixels (half the height makes a pill).
    float cornerRadius = 0.0f;
    /// Blurs the edge over this many reference pixels (soft shadows and glows).
    float softness = 0.0f;
    /// Fits the sprite inside the rectangle at its own proportions, centred.
    bool isPreservingAspect = false;
    bool isPointerTarget = false;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
};

}  // namespace tt
