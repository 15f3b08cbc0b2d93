// What a tap anywhere on the screen does while no button takes it: before play it starts the
// race, and after the race it goes on from the result screen shown.
#pragma once

namespace tt {

class Scene;

/// Before play has begun, a tap starts it. Whether it did.
bool StartGameOnTap(Scene& scene);
/// After the race, a tap goes on: from the ranking table to the won screen, from the won or fail
/// screen to the next try (the play scene loads again). Whether a screen took the tap.
bool ContinueAfterRaceOnTap(Scene& scene);

}  // namespace tt
