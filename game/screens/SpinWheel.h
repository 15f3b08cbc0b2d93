// The prize wheel of the won screen: a spin turns it for 5 seconds by a random angle on an
// authored easing curve, and the sector that stops under the pointer multiplies the diamonds
// earned in the level. One spin per load: the spin button goes when the wheel stops.
#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/core/EasingCurve.h"
#include "game/screens/WheelPointer.h"

namespace tt {

/// A sector of the wheel's artwork by the angle at which it stands under the pointer: from
/// `from` degrees (inclusive) up to the next sector's start.
struct WheelSector {
    float from;
    int multiplier;
};

class SpinWheel : public Component {
public:
    static constexpr const char* typeName = "SpinWheel";
    const char* TypeName() const override { return typeName; }

    static constexpr int spinDuration = 5;  // seconds
    static constexpr int minTurn = 270;     // degrees, inclusive
    static constexpr int maxTurn = 720;     // degrees, exclusive

    /// The share of the turn reached over the spin's normalised time.
    EasingCurve easingCurve = EasingCurve::CubicEaseOut();
    ObjectRef spinBtn;
    ObjectRef closeBtn;
    /// Ticks at each peg (a sector's edge) that passes under it; none: no pointer moves.
    ComponentRef<WheelPointer> pointer;
    bool m_spinning = false;

    void DescribeFields(FieldVisitor& visitor) override;
    void DescribeOperations(OperationList& operations) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// Whether its panel is shown, its angle, whether it turns, and its two buttons.
    void DescribeState(StateWriter& out) const override;

    /// Starts a spin unless one is running.
    void Spin();
    /// Picks the multiplier of the sector under the pointer and applies it.
    void SetRewardMultiplier();
    /// Closes the wheel's panel and its backdrop.
    void DisableSpinPanel();

    /// The wheel's rotation about its z axis, in [0, 360).
    float Angle() const;
    void SetAngle(float degrees);
    /// How many sector edges lie between two angles of a spin (degrees, not reduced).
    static int SectorEdgesBetween(float fromAngle, float toAngle);
    /// The multiplier of the sector that stands under the pointer at `angle` degrees, [0, 360).
    static int MultiplierAt(float angle);
    /// The sectors in increasing angle, the first from 0; the last runs to 360.
    static std::span<const WheelSector> Sectors();

    Routine DoSpin();
    /// A tick (the pointer's and the sound) when the wheel has passed a sector's edge since
    /// the last frame.
    void TickFor(float fromAngle, float toAngle);
};

}  // namespace tt
