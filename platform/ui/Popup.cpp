/*
 * Shows and hides a panel together with its optional backdrop, and works out the opening
 * animation's scale from the scene time stamped at opening, so nothing has to be advanced per
 * frame.
 */
#include "platform/ui/Popup.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace tt {

void Popup::Open() {
    if (SceneObject* dim = backdrop.Get()) {
        dim->SetActive(true);
    }
    Object().SetActive(true);
    openedAt = GetScene().Time();
}

float Popup::AppearScale(double time) const {
    constexpr double appearSeconds = 0.25;
    const double t = (time - openedAt) / appearSeconds;
    // Before any opening the stamp lies far in the past, which gives the resting size.
    if (t >= 1.0 || t < 0.0) {
        return 1.0f;
    }
    // Ease out with overshoot ("back"): 0.6 of its size rising past 1 and settling.
    constexpr double overshoot = 1.70158;
    const double u = t - 1.0;
    // Example: at 0.125 s, t is 0.5 and u is -0.5, so eased is about 1.088 and the scale about
    // 1.035; at t = 0 the scale is 0.6.
    const double eased = 1.0 + (overshoot + 1.0) * u * u * u + overshoot * u * u;
    return static_cast<float>(0.6 + 0.4 * eased);
}

void Popup::Close() {
    Object().SetActive(false);
    if (SceneObject* dim = backdrop.Get()) {
        dim->SetActive(false);
    }
}

}  // namespace tt
