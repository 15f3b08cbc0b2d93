// The predicted flight path of the ball in hand, drawn as a 20-point polyline while aiming.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/LineRenderer.h"

namespace tt {

class DrawTrajectory : public Component {
public:
    static constexpr const char* typeName = "DrawTrajectory";
    const char* TypeName() const override { return typeName; }

    /// The component callers use: the last one created.
    static inline ComponentRef<DrawTrajectory> instance;

    ComponentRef<LineRenderer> lineRenderer;
    Vec3 targetPos;

    void DescribeFields(FieldVisitor& visitor) override { FieldComponent(visitor, "lineRenderer", lineRenderer); }
    void OnAttached() override { instance = ComponentRef<DrawTrajectory>(this); }

    /// Computes the ballistic path that `forceVector` would give the body and draws it: 20
    /// points forward in time from `startingPoint`, over the time an upward throw takes to come
    /// back to the start height (a downward one is traced for as long, down and away).
    void DrawProjectory(Vec3 forceVector, const Rigidbody& rigidbody, Vec3 startingPoint);
    /// Hides the line; the computed points are kept.
    void HideLine();
    const std::vector<Vec3>& LinePoints() const { return linePoints; }

private:
    int lineSegmentCount = 20;
    std::vector<Vec3> linePoints;
};

}  // namespace tt
