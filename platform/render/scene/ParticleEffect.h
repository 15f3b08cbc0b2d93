// A burst of particles from the object, counted from its start-up, with an optional flash, shock
// ring, debris and shake of the drawn camera (only the picture moves; the camera object stays).
#pragma once

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace tt {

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
    float flashSize = 0.0f;  ///< across a bright flash at the start; 0 for none
    float ringSize = 0.0f;   ///< radius a flat shock ring grows to; 0 for none
    float shake = 0.0f;      ///< how far the drawn camera shakes, close by; 0 for none
    int debrisCount = 0;     ///< heavier dark pieces thrown out with the particles

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("count", count);
        visitor.Field("speed", speed);
        visitor.Field("size", size);
        visitor.Field("lifetime", lifetime);
        visitor.Field("color", color);
        visitor.Field("isMultiColored", isMultiColored);
        visitor.Field("flashSize", flashSize);
        visitor.Field("ringSize", ringSize);
        visitor.Field("shake", shake);
        visitor.Field("debrisCount", debrisCount);
    }
    void Start() override { startTime = GetScene().Time(); }
    /// Seconds since the burst began.
    float Age() const { return static_cast<float>(GetScene().Time() - startTime); }

private:
    double startTime = 0.0;
};

}  // namespace tt
