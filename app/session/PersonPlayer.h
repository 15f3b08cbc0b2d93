// A model of a person playing the player's side, for tuning levels against: it sees a new ball
// arrive and presses a reaction time later, never faster than its own beat, flicks strokes of the
// lengths a thumb makes, and aims with a few degrees of spread (on preview levels it matches the
// landing mark to the box, as well as an eye does).
#pragma once

#include "app/session/SceneLookup.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace tt {

class PlayerController;

class PersonPlayer {
public:
    /// A person's reaction to something seen, seconds (drawn per press).
    static constexpr float reactionMin = 0.25f;
    static constexpr float reactionMax = 0.40f;
    /// The drag lengths a comfortable stroke takes, in points of a 540x960 window.
    static constexpr float strokeMin = 120.0f;
    static constexpr float strokeMax = 320.0f;
    /// The longest stroke that still fits on the screen above the press, in the same points.
    static constexpr float strokeLongest = 560.0f;
    /// The spread of the aim's direction: the sum of two draws of up to this many degrees.
    static constexpr float aimSpreadDegrees = 2.5f;
    /// How far a drag misses the length that puts the landing mark on the box (share of it).
    static constexpr float lengthSpread = 0.04f;

    PersonPlayer(float screenWidth, float screenHeight, unsigned long long seed);

    /// Sets this frame's pointer (screen pixels) before the frame runs.
    void Step(Engine& engine, PointerState& pointer);

private:
    enum class Phase { Waiting, Dragging };
    /// Plans the stroke for the ball now in hand; false when there is nothing to aim at.
    bool PlanStroke(const PlayerController& player, const Scene& scene);

    Phase phase = Phase::Waiting;
    double pressAt = -1.0;      ///< game time of the planned press; below 0 while none is planned
    double lastPressAt = -1e9;  ///< game time of the last press
    double strokeStart = 0.0;
    float strokeSeconds = 0.0f;
    /// The person's own beat: the shortest time between two presses, drawn once.
    float beatSeconds = 0.0f;
    Vec3 pressPoint;
    Vec3 drag;  ///< screen pixels
    float width;
    float height;
    Random random;
    SceneLookup<PlayerController> playerLookup;
};

}  // namespace tt
