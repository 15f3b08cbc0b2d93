/*
 * Steps queued position tweens: each one captures its start when added, is moved by every Advance
 * call, and is dropped at the end of the call that finishes it.
 */
#include "platform/core/TweenSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace tt {

void TweenSystem::TweenLocalPosition(SceneObject& object, Vec3 target, float duration) {
    tweens.push_back({ObjectRef(object), object.localPosition, target, duration, 0.0f});
}

void TweenSystem::Advance(float deltaTime) {
    for (auto& tween : tweens) {
        SceneObject* object = tween.object.Get();
        if (object == nullptr || object->IsDestroyed()) {
            // A negative duration marks the tween as ended; erasing waits until after the loop, so
            // the iteration stays valid.
            tween.duration = -1.0f;  // ended with its object
            continue;
        }
        tween.elapsed += deltaTime;
        // Catching zero durations here also keeps the division below from dividing by zero.
        if (tween.duration <= 0.0f || tween.elapsed >= tween.duration) {
            object->localPosition = tween.target;
            tween.duration = -1.0f;
            continue;
        }
        // Halfway through, 0.5 eases to 0.75.
        const float eased = EaseOutQuad(tween.elapsed / tween.duration);
        object->localPosition = tween.start + (tween.target - tween.start) * eased;
    }
    std::erase_if(tweens, [](const Tween& tween) { return tween.duration < 0.0f; });
}

bool TweenSystem::IsTweening(const SceneObject& object) const {
    return std::any_of(tweens.begin(), tweens.end(), [&](const Tween& tween) { return tween.object.Get() == &object; });
}

}  // namespace tt
