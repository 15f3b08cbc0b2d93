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
    int debrisCount = 0;     ///< heavier pieces thrown out with the particles
    ColorRgba debrisColor{0.25f, 0.2f, 0.18f, 1.0f};
    ColorRgba flashColor{1.0f, 0.95f, 0.75f, 1.0f};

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
        visitor.Field("debrisColor", debrisColor);
        visitor.Field("flashColor", flashColor);
    }
    void Start() override;
    /// Seconds since the burst began.
    float Age() const { return static_cast<float>(GetScene().Time() - startTime); }
    /// Where its particles fly, drawn from the looks-only stream at its start.
    unsigned Seed() const { return seed; }

private:
    double startTime = 0.0;
    unsigned seed = 0;
};

}  // namespace tt
