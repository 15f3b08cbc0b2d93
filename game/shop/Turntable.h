// Turns its object about the vertical axis at a steady speed of game time: the shop's stage
// showing its character from every side.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class Turntable : public Component {
public:
    static constexpr const char* typeName = "Turntable";
    const char* TypeName() const override { return typeName; }

    /// Positive turns clockwise seen from above.
    float degreesPerSecond = 30.0f;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("degreesPerSecond", degreesPerSecond); }
    void Update() override;
};

}  // namespace tt
