/*
 * Gives each child an equal share of a full turn: with 4 children and radius 2, child 1 lands at
 * about (0, 0, 2).
 */
#include "game/hazards/ZombieLocator.h"

#include <cmath>
#include <numbers>

#include "platform/core/SceneObject.h"

namespace tt {

void ZombieLocator::Update() {
    SceneObject& self = Object();
    const std::size_t n = self.ChildCount();
    for (std::size_t i = 0; i < n; ++i) {
        const float a = (static_cast<float>(i) * std::numbers::pi_v<float> * 2.0f) / static_cast<float>(n);
        self.Child(i).localPosition = {std::cos(a) * radius, 0.0f, std::sin(a) * radius};
    }
}

}  // namespace tt
