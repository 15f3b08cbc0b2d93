// A decal: projects a picture along the object's forward onto the surfaces inside its box
// (`size` wide, high and deep, centred on the object), on faces that turn towards it. The
// offset distance draws it that much nearer the viewer than the surface it lies on, so that
// decals at one spot do not flicker through one another.
#pragma once

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"

namespace tt {

class DecalProjector : public Component {
public:
    static constexpr const char* typeName = "DecalProjector";
    const char* TypeName() const override { return typeName; }

    AssetPath texture;
    ColorRgba color = ColorRgba::White();
    /// The box in the object's own units: x and y the picture's width and height, z its depth.
    Vec3 size = Vec3::One();
    /// Scene units towards the viewer.
    float offsetDistance = 0.0f;

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("texture", texture);
        visitor.Field("color", color);
        visitor.Field("size", size);
        visitor.Field("offsetDistance", offsetDistance);
    }
    void ValidateContent(ContentFaultReport& report) const override {
        if (!texture) {
            report.Fault("texture", "a decal needs a picture");
        }
        if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
            report.Fault("size", "must be above 0 in x, y and z");
        }
        if (offsetDistance < 0.0f) {
            report.Fault("offsetDistance", "must not be below 0");
        }
    }
};

}  // namespace tt
