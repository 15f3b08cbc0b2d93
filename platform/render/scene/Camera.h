// The main camera: where the view is from, and what it clears to (a colour or the sky).
#pragma once

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"

namespace tt {

class Camera : public Component {
public:
    static constexpr const char* typeName = "Camera";
    const char* TypeName() const override { return typeName; }

    ColorRgba backgroundColor{0.2f, 0.3f, 0.4f, 1.0f};
    bool isSkyClear = false;    ///< clear to the sky gradient instead of the colour
    float fieldOfView = 60.0f;  ///< vertical, degrees

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("backgroundColor", backgroundColor);
        visitor.Field("isSkyClear", isSkyClear);
        visitor.Field("fieldOfView", fieldOfView);
    }

    void SetBackgroundColor(ColorRgba color) { backgroundColor = color; }
    void SetClearToSky(bool isSky) { isSkyClear = isSky; }
};

}  // namespace tt
