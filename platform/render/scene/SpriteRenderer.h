// A picture in the world: a PNG drawn on a quad that always faces the viewer, centred on its
// object, `size` world units high (and as wide as the picture's proportions make it), tinted
// by `color`.
#pragma once

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"

namespace tt {

class SpriteRenderer : public Component {
public:
    static constexpr const char* typeName = "SpriteRenderer";
    const char* TypeName() const override { return typeName; }

    AssetPath sprite;
    float size = 1.0f;
    ColorRgba color = ColorRgba::White();

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("sprite", sprite);
        visitor.Field("size", size);
        visitor.Field("color", color);
    }
    void ValidateContent(ContentFaultReport& report) const override {
        if (!(size > 0.0f)) {
            report.Fault("size", "must be above 0");
        }
    }
};

}  // namespace tt
