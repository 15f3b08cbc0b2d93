/*
 * Takes opponents out of a run, for good or by making them inactive, and reads the winner from the
 * game manager. All of it goes through the manager found in the scene, and both ways of leaving
 * the race also strike the opponent from the shark's targets.
 */
#include "game/levels/RaceRules.h"

#include <algorithm>

#include "game/hazards/Shark.h"
#include "game/levels/GameManager.h"
#include "game/opponents/AIController.h"
#include "platform/core/Scene.h"

namespace tt {

namespace {

/// An opponent out of the race is no prey either.
void LeaveOutOfSharkTargets(Shark* shark, const SceneObject& opponent) {
    if (shark != nullptr) {
        std::erase_if(shark->targets, [&](const ObjectRef& target) { return target == &opponent; });
    }
}

// Null without a manager, and also before the manager's Start has stored the level controller. The
// two callers then change nothing.
LevelController* Level(const Scene& scene) {
    GameManager* manager = scene.FindObjectOfType<GameManager>();
    return manager != nullptr ? manager->levelController.Get() : nullptr;
}

}  // namespace

void RemoveOpponents(Scene& scene) {
    LevelController* level = Level(scene);
    if (level == nullptr) {
        return;
    }
    Shark* shark = scene.FindObjectOfType<Shark>();
    for (auto& ref : level->opponents) {
        AIController* opponent = ref.Get();
        if (opponent == nullptr) {
            continue;
        }
        // Struck from the targets while the opponent's object still exists, since the comparison
        // needs its address.
        LeaveOutOfSharkTargets(shark, opponent->Object());
        // Boxes, obstacles and the ball are destroyed one by one through the opponent's own
        // references, and the opponent's object goes last because those lists belong to its
        // controller.
        for (Box& box : opponent->boxes) {
            for (ObjectRef& obstacle : box.obstacles) {
                if (SceneObject* o = obstacle.Get()) {
                    o->Destroy();
                }
            }
            if (SceneObject* b = box.box.Get()) {
                b->Destroy();
            }
        }
        if (Rigidbody* ball = opponent->currentBall.Get()) {
            ball->Object().Destroy();
        }
        opponent->Object().Destroy();
    }
    // Leaves no references to destroyed opponents behind for later loops over the list.
    level->opponents.clear();
}

// With three opponents and keep = 1, those at 0 and 2 become inactive. A keep of -1 matches no
// position and holds back all of them. The list is not shortened, so positions still fit
// RaceWinner's k + 1.
void HoldOpponentsBut(Scene& scene, int keep) {
    LevelController* level = Level(scene);
    if (level == nullptr) {
        return;
    }
    Shark* shark = scene.FindObjectOfType<Shark>();
    const auto& opponents = level->opponents;
    for (std::size_t k = 0; k < opponents.size(); ++k) {
        if (AIController* opponent = opponents[k].Get(); opponent != nullptr && static_cast<int>(k) != keep) {
            opponent->Object().SetActive(false);
            LeaveOutOfSharkTargets(shark, opponent->Object());
        }
    }
}

int RaceWinner(const Scene& scene) {
    const GameManager* manager = scene.FindObjectOfType<GameManager>();
    // A scene without a manager reads the same as a race nobody has won.
    return manager != nullptr ? manager->winnerIndex : -1;
}

}  // namespace tt
