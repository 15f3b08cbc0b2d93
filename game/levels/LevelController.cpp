#include "game/levels/LevelController.h"

#include <stdexcept>
#include <string>

#include "game/audio/AudioManager.h"
#include "game/hazards/Shark.h"
#include "game/levels/PlayerParent.h"
#include "platform/core/Scene.h"

namespace tt {

void LevelController::DescribeFields(FieldVisitor& visitor) {
    FieldEnum(visitor, "levelType", levelType);
    visitor.Field("cameraPosition", cameraPosition);
    visitor.Field("currentBallPrefab", currentBallPrefab);
    visitor.Field("playerCharsParent", playerCharsParent);
    FieldComponents(visitor, "opponents", opponents);
    visitor.Field("bgColorIndex", bgColorIndex);
    visitor.Field("hasSkybox", hasSkybox);
    visitor.Field("hasOceanSound", hasOceanSound);
    visitor.Field("hasProjectory", hasProjectory);
    visitor.Field("oceanTargetPositionsCount", oceanTargetPositionsCount);
    visitor.Field("oceanTargetPositions", oceanTargetPositions);
    visitor.Field("oceanrisingTimesCount", oceanrisingTimesCount);
    visitor.Field("oceanrisingTimes", oceanrisingTimes);
}

void LevelController::ValidateContent(ContentFaultReport& report) const {
    const int type = static_cast<int>(levelType);
    if (type < 0 || type > 2) {
        report.Fault("levelType", "must be 0 (Type_1), 1 (Type_2) or 2 (Type_3), not " + std::to_string(type));
    }
    if (!currentBallPrefab) {
        report.Fault("currentBallPrefab", "the level needs a ball template");
    }
    if (!playerCharsParent || playerCharsParent->GetComponent<PlayerParent>() == nullptr) {
        report.Fault("playerCharsParent", "must name the object that carries the PlayerParent");
    }
    if (bgColorIndex < 0) {
        report.Fault("bgColorIndex", "must not be negative");
    }
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        const AIController* opponent = opponents[i].Get();
        if (opponent == nullptr) {
            continue;
        }
        // Ball contacts find the opponent by the name of its box objects.
        const std::string index = std::to_string(i);
        for (std::size_t k = 0; k < opponent->boxes.size(); ++k) {
            const SceneObject* box = opponent->boxes[k].box.Get();
            if (box != nullptr && box->name != index) {
                report.Fault("opponents/" + index,
                             "box " + std::to_string(k) + " of this opponent is named \"" + box->name +
                                 "\"; an opponent's box objects must be named with its index \"" + index + "\"");
            }
            bool hasTrigger = false;
            if (box != nullptr) {
                for (const auto& child : box->Children()) {
                    hasTrigger |= child->tag == "OpponentBox";
                }
            }
            if (box != nullptr && !hasTrigger) {
                report.Fault("opponents/" + index,
                             "box " + std::to_string(k) + " of this opponent needs a trigger child tagged \"OpponentBox\"");
            }
        }
    }
}

void LevelController::InitLevelStuffs(const std::vector<ColorRgba>& bgColors, Camera& cam, SceneObject& camFollower,
                                      SceneObject* ocean) {
    camFollower.SetPosition(cameraPosition);
    switch (levelType) {
        case LevelType::Type_1:
            if (bgColorIndex < 0 || static_cast<std::size_t>(bgColorIndex) >= bgColors.size()) {
                throw std::runtime_error("level background colour " + std::to_string(bgColorIndex) +
                                         " is not in the game manager's palette of " +
                                         std::to_string(bgColors.size()) + " colours");
            }
            cam.SetBackgroundColor(bgColors[static_cast<std::size_t>(bgColorIndex)]);
            return;
        case LevelType::Type_2:
            if (ocean != nullptr) {
                ocean->SetActive(true);
            }
            if (Shark* shark = GetScene().FindObjectOfType<Shark>()) {
                shark->AddPlayerIntoTargets();
            }
            break;
        case LevelType::Type_3:
            break;
        default:
            return;
    }
    if (hasOceanSound) {
        if (AudioManager* audio = AudioManager::Find(GetScene())) {
            audio->Play("WaterTheme");
        }
    }
    if (hasSkybox) {
        cam.SetClearToSky(true);
    }
}

void LevelController::FailCaseForAllOpponents() {
    for (auto& opponent : opponents) {
        if (AIController* controller = opponent.Get()) {
            controller->SetFailCase();
        }
    }
}

void LevelController::RiseOcean(SceneObject* ocean) {
    (void)ocean;  // the rising water of water levels joins with the shark
}

}  // namespace tt
