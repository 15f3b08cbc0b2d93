// The fixed numbers of the characters' rules: the shape of a throw, the reload, the swim from box
// to box and the pose at the end of the race. What differs from level to level is authored
// content; these never do.
#pragma once

#include "platform/core/Vec3.h"

namespace tt {

/// The player's throw vector is (dx, 2.85 dy, dy) for a drag of (dx, dy) pixels: an upward drag
/// throws forward and up at about 70.7 degrees once normalised. The preview line shows the same
/// throw, so that it predicts the flight the release makes.
inline constexpr float playerThrowLift = 2.85f;
/// The opponents' throw uses (dx, 2.5 dy, dy).
inline constexpr float aimLift = 2.5f;
/// The next ball is made this long after a throw.
inline constexpr float ballReloadSeconds = 1.0f;
/// The throw pose ends this long after a release, unless a ball was readied meanwhile.
inline constexpr float throwIdleSeconds = 0.5f;

/// A character leaving a cleared box drops this far into the water, swims, and climbs back up
/// as far at the next box.
inline constexpr float swimDepth = 2.5f;
/// It throws from this far in front of (below in z) its box object.
inline constexpr float throwDistanceFromBox = 5.0f;
/// The climb out of the water, units per second.
inline constexpr float climbSpeed = 10.0f;
/// A cleared box shows its clearing effect at the box and this much higher.
inline constexpr float boxEffectRaise = 2.5f;

/// At the end of the race the ball still in hand is sent off with this force, once.
inline constexpr Vec3 endPoseBallForce{250.0f, 250.0f, 250.0f};
/// The winning player's confetti appears this far above the character.
inline constexpr float confettiRaise = 3.5f;

}  // namespace tt
