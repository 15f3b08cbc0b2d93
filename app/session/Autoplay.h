// A bot that plays the player's side with the pointer a person has: it presses, drags and
// releases, aiming each throw at the current box from what the level shows.
#pragma once

#include <optional>

#include "app/session/SceneLookup.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace tt {

class PlayerController;

class AutoplayBot {
public:
    AutoplayBot(float screenWidth, float screenHeight, unsigned long long seed);

    /// Sets this frame's pointer (screen pixels, as a person's finger) before the frame runs.
    void Step(Engine& engine, PointerState& pointer);

    /// The drag (release minus press, reference pixels) that sends the player's ball at `target`.
    static std::optional<Vec3> AimDrag(const PlayerController& player, Vec3 target, const Scene& scene);

private:
    enum class Phase { Waiting, Dragging };
    Phase phase = Phase::Waiting;
    int dragFrame = 0;
    /// Frames still to wait before the next press, drawn when a throw becomes possible.
    int reactionFrames = -1;
    Vec3 pressPoint;
    Vec3 drag;
    float width;
    float height;
    Random random;
    SceneLookup<PlayerController> playerLookup;
};

}  // namespace tt
