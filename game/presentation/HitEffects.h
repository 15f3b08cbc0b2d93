// The looks-only answers to a hit: an obstacle knocked out breaks into pieces of its colour, a
// caught ball pops, something that enters the water splashes. They go to the scene's
// EffectPool (none: nothing shows) and draw only from the looks-only random stream, so they
// never change a race.
#pragma once

#include "platform/core/Vec3.h"

namespace tt {

class Scene;
class SceneObject;

/// A flash and a few tumbling pieces in the obstacle's colour, from its face towards
/// `hitFrom` (where the ball struck).
void ShowObstacleBreak(Scene& scene, const SceneObject& obstacle, Vec3 hitFrom);
/// The ball swells and settles (its ScalePop), with a small sparkle where it went in.
void ShowBallCaught(Scene& scene, SceneObject& ball);
/// Droplets thrown up and two rings spreading on the surface at `at`, larger the faster
/// (`speed`, units a second) the thing went in; a slow one leaves only the rings.
void ShowSplash(Scene& scene, Vec3 at, float speed);

}  // namespace tt
