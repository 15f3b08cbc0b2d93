// Tweens of an object's local position to a target over a duration with quadratic ease-out.
// The last step lands exactly on the target; a tween ends with its object.
#pragma once

#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/Vec3.h"

namespace tt {

class SceneObject;

class TweenSystem {
public:
    /// Starts from the object's local position now; advances from this frame's tween phase on.
    void TweenLocalPosition(SceneObject& object, Vec3 target, float duration);
    void Advance(float deltaTime);
    std::size_t Count() const { return tweens.size(); }
    /// Whether the object has a tween still running.
    bool IsTweening(const SceneObject& object) const;

    /// Quadratic ease-out of t in [0, 1].
    static float EaseOutQuad(float t) { return t * (2.0f - t); }

private:
    struct Tween {
        ObjectRef object;
        Vec3 start;
        Vec3 target;
        float duration = 0.0f;
        float elapsed = 0.0f;
    };
    std::vector<Tween> tweens;
};

}  // namespace tt
