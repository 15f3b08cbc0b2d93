// A text label: on screen, or in the world on its object (a nickname over a character).
#pragma once

#include <string>

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"

namespace tt {

class TextLabel : public Component {
public:
    static constexpr const char* typeName = "TextLabel";
    const char* TypeName() const override { return typeName; }

    std::string text;
    ColorRgba color = ColorRgba::White();
    float height = 0.4f;  ///< letter height in world units

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("text", text);
        visitor.Field("color", color);
        visitor.Field("height", height);
    }
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace tt
