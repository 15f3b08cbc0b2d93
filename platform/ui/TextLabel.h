// A text label: on screen, or in the world on its object (a nickname over a character).
#pragma once

#include <string>

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace tt {

class TextLabel : public Component {
public:
    static constexpr const char* typeName = "TextLabel";
    const char* TypeName() const override { return typeName; }

    std::string text;
    ColorRgba color = ColorRgba::White();
    float height = 0.4f;  ///< letter height in world units; on screen, where the screen is 10 high
    /// Drawn over the view at `screenPosition` instead of at its object in the world.
    bool isOnScreen = false;
    /// On screen: the label's centre as fractions of the screen from the bottom-left (x, y; z unused).
    Vec3 screenPosition{0.5f, 0.5f, 0.0f};

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("text", text);
        visitor.Field("color", color);
        visitor.Field("height", height);
        visitor.Field("isOnScreen", isOnScreen);
        visitor.Field("screenPosition", screenPosition);
    }
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace tt
