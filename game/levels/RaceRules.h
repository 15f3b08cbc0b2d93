// The rules of a run around the race itself: opponents left out or held back for a solo or a
// balance run, and who won.
#pragma once

namespace tt {

class Scene;

/// Takes every opponent out of the race before it begins: its character, boxes, columns and
/// first ball go, and the shark no longer hunts it.
void RemoveOpponents(Scene& scene);
/// Holds back every opponent but the one at position `keep` of the level's opponents: the others
/// stay in the list (so every box still names its opponent) but, inactive, never throw, and the
/// shark leaves them be.
void HoldOpponentsBut(Scene& scene, int keep);
/// Who won the race: 0 the player, k + 1 the opponent at position k, -1 nobody (yet).
int RaceWinner(const Scene& scene);

}  // namespace tt
