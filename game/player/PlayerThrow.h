// The player's throw from a drag, and its inverse: the drag that sends a ball at a point (what
// the autoplay bot does with the pointer a person has).
#pragma once

#include <optional>

#include "game/levels/LevelType.h"
#include "platform/core/Vec3.h"

namespace tt {

/// The force direction of a drag (release minus press, reference pixels): (dx, 2.85 dy, dy),
/// normalised except on preview levels, where the drag's length sets the speed.
Vec3 PlayerThrowVector(Vec3 drag, LevelType levelType);

/// What a throw's flight depends on besides the drag.
struct ThrowSetting {
    Vec3 start;  ///< where the ball leaves
    float throwForce = 0.0f;
    float ballMass = 1.0f;
    float fixedStep = 0.0f;  ///< the force acts for one physics step
    Vec3 gravity;
    LevelType levelType = LevelType::Type_1;
};

/// The drag whose throw (PlayerThrowVector) sends the ball at `target`: along its direction
/// (a fixed length where only the direction counts), or on preview levels the length whose arc
/// passes through it. None when no drag does (straight above the start, or out of reach).
std::optional<Vec3> DragForThrowAt(const ThrowSetting& setting, Vec3 target);

}  // namespace tt
