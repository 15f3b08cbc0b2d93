/*
 * Adds a small yaw each frame, scaled by frame time and renormalised against rounding drift.
 */
#include "game/shop/Turntable.h"

#include "platform/core/Scene.h"

namespace tt {

void Turntable::Update() {
    SceneObject& object = Object();
    object.localRotation =
        (Quat::Euler(0.0f, degreesPerSecond * GetScene().DeltaTime(), 0.0f) * object.localRotation).Normalized();
}

}  // namespace tt
