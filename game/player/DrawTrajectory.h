// The predicted flight path of the ball in hand, drawn as a 20-point polyline while aiming, and
// the mark where that flight lands.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/LineRenderer.h"

namespace tt {

class DrawTrajectory : public Component {
public:
    static constexpr const char* typeName = "DrawTrajectory";
    const char* TypeName() const override { return typeName; }

    /// A solid the flight can land on: an axis-aligned block in world space.
    struct Block {
        Vec3 min;
        Vec3 max;
        bool Contains(Vec3 p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
        }
    };

    /// The component callers use: the last one created.
    static inline ComponentRef<DrawTrajectory> instance;

    ComponentRef<LineRenderer> lineRenderer;
    /// Shown where the drawn flight lands (optional).
    ObjectRef landingMark;
    Vec3 targetPos;

    void DescribeFields(FieldVisitor& visitor) override {
        FieldComponent(visitor, "lineRenderer", lineRenderer);
        visitor.Field("landingMark", landingMark);
    }
    void OnAttached() override { instance = ComponentRef<DrawTrajectory>(this); }

    /// Computes the ballistic path that `forceVector` would give the body and draws it: 20
    /// points forward in time from `startingPoint`, over the time an upward throw takes to come
    /// back to the start height (a downward one is traced for as long, down and away).
    void DrawProjectory(Vec3 forceVector, const Rigidbody& rigidbody, Vec3 startingPoint);
    /// Draws the flight that `forceVector` gives the body from `startingPoint` until it lands:
    /// 20 points from the hand to the first point inside one of `blocks` (or, with none met, to
    /// where it is after `longestFlight` seconds), and the landing mark there.
    void DrawFlight(Vec3 forceVector, const Rigidbody& rigidbody, Vec3 startingPoint, const std::vector<Block>& blocks);
    /// Hides the line and the landing mark; the computed points are kept.
    void HideLine();
    const std::vector<Vec3>& LinePoints() const { return linePoints; }

    static constexpr float longestFlight = 3.0f;

private:
    /// The ball's velocity after the force's one fixed step.
    Vec3 LaunchVelocity(Vec3 forceVector, const Rigidbody& rigidbody) const;
    /// Where the flight is `t` seconds after the release.
    Vec3 FlightPoint(Vec3 start, Vec3 velocity, float t) const;
    /// The 20 points at times 0, s, 2s, ... and the line they make.
    void DrawPoints(Vec3 start, Vec3 velocity, float s);

    int lineSegmentCount = 20;
    std::vector<Vec3> linePoints;
};

}  // namespace tt
