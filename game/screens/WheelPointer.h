// The prize wheel's pointer: each peg on the wheel's rim that passes under it knocks it aside
// (a tick), and it springs back. Only the picture moves; the multiplier is read from the
// wheel's angle alone.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class WheelPointer : public Component {
public:
    static constexpr const char* typeName = "WheelPointer";
    const char* TypeName() const override { return typeName; }

    /// How far a peg knocks it, degrees (positive: the way a wheel turning by rising angles
    /// pushes it).
    float kickDegrees = 22.0f;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("kickDegrees", kickDegrees); }
    void Update() override;

    /// `pegs` pegs have passed under it since the last frame (one kick however many).
    void Tick(int pegs);
    /// Pegs that have passed under it since its start.
    int TickCount() const { return ticks; }
    /// How far it is knocked aside now: 1 just knocked, springing back through 0.
    float Deflection() const { return depth; }

private:
    float depth = 0.0f;
    float speed = 0.0f;
    int ticks = 0;
};

}  // namespace tt
