#include "game/player/PlayerThrow.h"

#include <cmath>

#include "game/player/CharacterRules.h"

namespace tt {

namespace {

constexpr float dragLength = 300.0f;  // pixels, for throws where only the direction counts

}  // namespace

Vec3 PlayerThrowVector(Vec3 drag, LevelType levelType) {
    const Vec3 v{drag.x, playerThrowLift * drag.y, drag.y};
    return levelType != LevelType::Type_3 ? v.Normalized() : v;
}

std::optional<Vec3> DragForThrowAt(const ThrowSetting& setting, Vec3 target) {
    const Vec3 delta = target - setting.start;
    const float horizontal = std::sqrt(delta.x * delta.x + delta.z * delta.z);
    if (horizontal < 1e-3f) {
        return std::nullopt;
    }
    // Horizontal drag direction follows the target's; the upward drag becomes forward (+z).
    const float r = delta.x / delta.z;
    if (setting.levelType != LevelType::Type_3) {
        const float dy = delta.z >= 0.0f ? dragLength / std::sqrt(1.0f + r * r) : -dragLength / std::sqrt(1.0f + r * r);
        return Vec3{r * dy, dy, 0.0f};
    }
    // The drag length sets the speed: solve the arc through the target.
    const float k = setting.throwForce * setting.fixedStep / setting.ballMass;
    const float g = -setting.gravity.y;
    const float c = playerThrowLift / std::sqrt(1.0f + r * r);  // rise per unit of horizontal speed
    const float lift = c * horizontal - delta.y;
    if (k <= 0.0f || g <= 0.0f || lift <= 0.0f) {
        return std::nullopt;
    }
    const float horizontalSpeed = std::sqrt(g * horizontal * horizontal / (2.0f * lift));
    const float dy = horizontalSpeed / (k * std::sqrt(1.0f + r * r)) * (delta.z >= 0.0f ? 1.0f : -1.0f);
    return Vec3{r * dy, dy, 0.0f};
}

}  // namespace tt
