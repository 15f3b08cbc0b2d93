// Draws one of the primitive meshes at the object, in one colour.
#pragma once

#include <string>

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"

namespace tt {

class MeshRenderer : public Component {
public:
    static constexpr const char* typeName = "MeshRenderer";
    const char* TypeName() const override { return typeName; }

    std::string mesh = "box";  ///< "box", "sphere", "capsule", "cylinder", "plane"
    ColorRgba color = ColorRgba::White();
    Vec3 offset;               ///< local offset of the mesh from the object
    Vec3 scale = Vec3::One();  ///< multiplies the object's scale
    bool castsShadow = false;
    bool isWater = false;  ///< drawn as a translucent moving surface

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("mesh", mesh);
        visitor.Field("color", color);
        visitor.Field("offset", offset);
        visitor.Field("scale", scale);
        visitor.Field("castsShadow", castsShadow);
        visitor.Field("isWater", isWater);
    }
    void ValidateContent(ContentFaultReport& report) const override {
        if (mesh != "box" && mesh != "sphere" && mesh != "capsule" && mesh != "cylinder" && mesh != "plane") {
            report.Fault("mesh", "must be box, sphere, capsule, cylinder or plane, not \"" + mesh + "\"");
        }
    }
};

}  // namespace tt
