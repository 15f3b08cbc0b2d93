#include "game/hazards/Shark.h"

#include "game/player/PlayerController.h"
#include "platform/core/Scene.h"

namespace tt {

void Shark::AddPlayerIntoTargets() {
    if (PlayerController* player = GetScene().FindObjectOfType<PlayerController>()) {
        targets.push_back(ObjectRef(player->Object()));
    }
}

}  // namespace tt
