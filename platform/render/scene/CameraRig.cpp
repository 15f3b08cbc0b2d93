/*
 * Moves its object towards an offset from the target and turns it to look ahead of the target.
 * Start jumps there at once; Update eases.
 */
#include "platform/render/scene/CameraRig.h"

#include <cmath>

#include "platform/core/Scene.h"

namespace tt {

void CameraRig::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("target", target);
    visitor.Field("offset", offset);
    visitor.Field("smoothTime", smoothTime);
    visitor.Field("lookAhead", lookAhead);
    visitor.Field("lookHeight", lookHeight);
}

void CameraRig::Start() { Place(1.0f); }

void CameraRig::Update() {
    const float dt = GetScene().DeltaTime();
    // Frame-rate independent exponential easing.
    const float blend = smoothTime <= 0.0f ? 1.0f : 1.0f - std::exp(-dt / smoothTime);
    // With dt 0.1 and smoothTime 0.2 the blend is 1 - exp(-0.5), about 0.39 of the remaining way.
    Place(blend);
}

void CameraRig::Place(float blend) {
    const SceneObject* followed = target.Get();
    // Without a target the camera stays put.
    if (followed == nullptr) {
        return;
    }
    const Vec3 goal = followed->Position() + offset;
    SceneObject& self = Object();
    self.SetPosition(Lerp(self.Position(), goal, blend));
    // Aimed from the eased position, so the target stays in view while the camera lags.
    const Vec3 lookAt = followed->Position() + Vec3{0.0f, lookHeight, lookAhead};
    self.SetRotation(Quat::LookRotation(lookAt - self.Position()));
}

}  // namespace tt
