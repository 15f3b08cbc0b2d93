// A burst of particles from the object, counted from its start-up.
#pragma once

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace tt {

// Holds the settings of one particle burst and the clock it runs by: Start notes the scene time
// and Age measures from there. Before Start has run, Age counts from scene time 0.
class ParticleEffect : public Component {
public:
    static constexpr const char* typeName = "ParticleEffect";
    const char* TypeName() const override { return typeName; }

    int count = 40;
    float speed = 4.0f;
    float size = 0.15f;
    float lifetime = 1.5f;
    ColorRgba color = ColorRgba::White();
    bool isMultiColored = false;

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("count", count);
        visitor.Field("speed", speed);
        visitor.Field("size", size);
        visitor.Field("lifetime", lifetime);
        visitor.Field("color", color);
        visitor.Field("isMultiColored", isMultiColored);
    }
    void Start() override { startTime = GetScene().Time(); }
    /// Seconds since the burst began.
    float Age() const { return static_cast<float>(GetScene().Time() - startTime); }

private:
    // Kept as a double so that the subtraction in Age is exact enough before its small result is
    // narrowed to a float.
    double startTime = 0.0;
};

}  // namespace tt
