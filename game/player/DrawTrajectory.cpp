#include "game/player/DrawTrajectory.h"

#include <cmath>

#include "platform/core/Scene.h"

namespace tt {

namespace {

constexpr float sampleStep = 1.0f / 120.0f;  // seconds between the flight's checks for a landing
constexpr int refineSteps = 12;              // halvings of the step that found the landing

}  // namespace

Vec3 DrawTrajectory::LaunchVelocity(Vec3 forceVector, const Rigidbody& rigidbody) const {
    return forceVector / rigidbody.Mass() * GetScene().FixedStep();
}

Vec3 DrawTrajectory::FlightPoint(Vec3 start, Vec3 velocity, float t) const {
    const float g = GetScene().Gravity().y;
    return start + velocity * t + Vec3{0.0f, 0.5f * g * t * t, 0.0f};
}

void DrawTrajectory::DrawPoints(Vec3 start, Vec3 velocity, float s) {
    linePoints.clear();
    for (int i = 0; i < lineSegmentCount; ++i) {
        const Vec3 point = FlightPoint(start, velocity, s * static_cast<float>(i));
        targetPos = point;
        linePoints.push_back(point);
    }
    if (LineRenderer* line = lineRenderer.Get()) {
        line->SetPositionCount(linePoints.size());
        line->SetPositions(linePoints);
    }
}

void DrawTrajectory::DrawProjectory(Vec3 forceVector, const Rigidbody& rigidbody, Vec3 startingPoint) {
    const Vec3 v = LaunchVelocity(forceVector, rigidbody);
    const float g = GetScene().Gravity().y;
    // A downward throw is traced for as long as an upward one of the same vertical speed takes
    // to come back: the line shows the flight forwards in time, never backwards from the hand.
    const float s = std::fabs((2.0f * v.y / g) / static_cast<float>(lineSegmentCount));
    DrawPoints(startingPoint, v, s);
}

void DrawTrajectory::DrawFlight(Vec3 forceVector, const Rigidbody& rigidbody, Vec3 startingPoint,
                                const std::vector<Block>& blocks) {
    const Vec3 v = LaunchVelocity(forceVector, rigidbody);
    const auto isLanded = [&](float t) {
        const Vec3 p = FlightPoint(startingPoint, v, t);
        for (const Block& block : blocks) {
            if (block.Contains(p)) {
                return true;
            }
        }
        return false;
    };
    float landing = longestFlight;
    for (float t = sampleStep; t <= longestFlight; t += sampleStep) {
        if (isLanded(t)) {
            // The first touch lies within the last step: halve it down to the surface.
            float outside = t - sampleStep;
            float inside = t;
            for (int i = 0; i < refineSteps; ++i) {
                const float middle = 0.5f * (outside + inside);
                (isLanded(middle) ? inside : outside) = middle;
            }
            landing = inside;
            break;
        }
    }
    DrawPoints(startingPoint, v, landing / static_cast<float>(lineSegmentCount - 1));
    if (SceneObject* mark = landingMark.Get()) {
        mark->SetPosition(targetPos);
        mark->SetActive(true);
    }
}

void DrawTrajectory::HideLine() {
    if (LineRenderer* line = lineRenderer.Get()) {
        line->SetPositionCount(0);
    }
    if (SceneObject* mark = landingMark.Get()) {
        mark->SetActive(false);
    }
}

}  // namespace tt
