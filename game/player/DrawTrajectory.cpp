#include "game/player/DrawTrajectory.h"

#include "platform/core/Scene.h"

namespace tt {

void DrawTrajectory::DrawProjectory(Vec3 forceVector, const Rigidbody& rigidbody, Vec3 startingPoint) {
    const float m = rigidbody.Mass();
    const float h = GetScene().FixedStep();
    const Vec3 v = forceVector / m * h;
    const float g = GetScene().Gravity().y;
    const int n = lineSegmentCount;
    linePoints.clear();
    const float s = (2.0f * v.y / g) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // t runs negative under normal gravity; subtracting p walks the arc forwards.
        const float t = s * static_cast<float>(i);
        const Vec3 p{v.x * t, v.y * t + t * (t * (-0.5f * g)), v.z * t};
        const Vec3 point = startingPoint - p;
        targetPos = point;
        linePoints.push_back(point);
    }
    if (LineRenderer* line = lineRenderer.Get()) {
        line->SetPositionCount(linePoints.size());
        line->SetPositions(linePoints);
    }
}

void DrawTrajectory::HideLine() {
    if (LineRenderer* line = lineRenderer.Get()) {
        line->SetPositionCount(0);
    }
}

}  // namespace tt
