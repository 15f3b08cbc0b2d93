#include "game/player/DrawTrajectory.h"

#include <cmath>

#include "platform/core/Scene.h"

namespace tt {

void DrawTrajectory::DrawProjectory(Vec3 forceVector, const Rigidbody& rigidbody, Vec3 startingPoint) {
    const float m = rigidbody.Mass();
    const float h = GetScene().FixedStep();
    const Vec3 v = forceVector / m * h;
    const float g = GetScene().Gravity().y;
    const int n = lineSegmentCount;
    linePoints.clear();
    // t runs negative, and subtracting p walks the arc forwards in the flight's time. A downward
    // throw would make t positive and trace the parabola backwards from the hand (a forward arc
    // while the ball flies down and back), so t is kept negative: the line shows the flight the
    // release makes, for as long as an upward throw of the same vertical speed takes to come back.
    const float s = -std::fabs((2.0f * v.y / g) / static_cast<float>(n));
    for (int i = 0; i < n; ++i) {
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
