/*
 * Update adds the object's position to the back of a queue when it has moved and drops samples
 * older than `time` from the front. The queue so stays in time order, and Points copies it out as
 * it stands.
 */
#include "platform/render/scene/TrailRenderer.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace tt {

void TrailRenderer::ValidateContent(ContentFaultReport& report) const {
    // Negated so that NaN is reported too.
    if (!(time > 0.0f)) {
        report.Fault("time", "must be above 0 seconds");
    }
    if (!(width > 0.0f)) {
        report.Fault("width", "must be above 0");
    }
}

void TrailRenderer::Start() { samples.clear(); }

void TrailRenderer::Update() {
    const double now = GetScene().Time();
    const Vec3 position = Object().Position();
    // A resting object leaves no new points, so its trail runs out behind it.
    if (samples.empty() || (position - samples.back().position).SqrMagnitude() > 1e-6f) {
        samples.push_back({position, now});
    }
    // At rest even the last sample expires here, and the next Update puts one back.
    while (!samples.empty() && now - samples.front().at > time) {
        samples.pop_front();
    }
}

std::vector<Vec3> TrailRenderer::Points() const {
    std::vector<Vec3> points;
    points.reserve(samples.size());
    for (const Sample& sample : samples) {
        points.push_back(sample.position);
    }
    return points;
}

}  // namespace tt
