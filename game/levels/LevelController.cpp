/*
 * Checks a level's content, applies its settings when the level starts and raises the water during
 * play. GameManager::Start calls InitLevelStuffs once the level and its character exist; RiseOcean
 * then moves through the timetable call by call, keeping its clock, current step and rising flag
 * in the private members. BackgroundColourFault holds the palette rule in one place, for the game
 * manager's content check as well as the assertion made before the colour is used.
 */
#include "game/levels/LevelController.h"

#include <cassert>
#include <stdexcept>
#include <string>

#include "game/audio/AudioManager.h"
#include "game/balls/Ball.h"
#include "game/hazards/Shark.h"
#include "game/levels/PlayerParent.h"
#include "game/player/PlayerController.h"
#include "game/screens/UIManager.h"
#include "platform/core/Scene.h"
#include "platform/render/scene/CameraRig.h"

namespace tt {

void LevelController::DescribeFields(FieldVisitor& visitor) {
    FieldEnum(visitor, "levelType", levelType);
    visitor.Field("cameraPosition", cameraPosition);
    visitor.Field("cameraLook", cameraLook);
    visitor.Field("cameraFieldOfView", cameraFieldOfView);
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
    // Tested as a number because an enum with an int base can hold values that name no kind.
    const int type = static_cast<int>(levelType);
    if (type < 0 || type > 2) {
        report.Fault("levelType", "must be 0 (Type_1), 1 (Type_2) or 2 (Type_3), not " + std::to_string(type));
    }
    if (!currentBallPrefab) {
        report.Fault("currentBallPrefab", "the level needs a ball template");
    }
    // The range test is negated so that NaN, which fails both comparisons, is reported as well.
    // Exactly 0 passes.
    if (cameraFieldOfView != 0.0f && !(cameraFieldOfView >= 10.0f && cameraFieldOfView <= 120.0f)) {
        report.Fault("cameraFieldOfView",
                     "must be 0 (the scene's own) or 10 to 120 degrees, not " + std::to_string(cameraFieldOfView));
    }
    ValidateBallTemplate(currentBallPrefab, "currentBallPrefab", report);
    // The order of this chain matters: the children are counted only once the parent is known to
    // exist.
    if (!playerCharsParent || playerCharsParent->GetComponent<PlayerParent>() == nullptr) {
        report.Fault("playerCharsParent", "must name the object that carries the PlayerParent");
    } else if (playerCharsParent->ChildCount() == 0) {
        report.Fault("playerCharsParent", "the characters' parent needs at least one character");
    } else {
        // Any of them may be the one chosen in the shop.
        for (std::size_t i = 0; i < playerCharsParent->ChildCount(); ++i) {
            if (const SceneObject& character = playerCharsParent->Child(i);
                character.GetComponent<PlayerController>() == nullptr) {
                report.Fault("playerCharsParent", "the character \"" + character.name + "\" (child " + std::to_string(i) +
                                                      ") needs a PlayerController");
            }
        }
    }
    // The upper limit depends on the game manager's palette, so BackgroundColourFault checks it.
    if (bgColorIndex < 0) {
        report.Fault("bgColorIndex", "must not be negative");
    }
    if (levelType == LevelType::Type_2) {
        ValidateWater(report);
    }
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        const AIController* opponent = opponents[i].Get();
        // An empty slot is skipped but still takes up its index: if slot 0 is empty, the boxes of
        // the opponent in slot 1 must still be named "1".
        if (opponent == nullptr) {
            continue;
        }
        // Ball contacts find the opponent by the name of its box objects.
        const std::string index = std::to_string(i);
        for (std::size_t k = 0; k < opponent->boxes.size(); ++k) {
            const SceneObject* box = opponent->boxes[k].box.Get();
            if (box != nullptr && box->name != index) {
                report.Fault("opponents/" + index, "box " + std::to_string(k) + " of this opponent is named \"" + box->name +
                                                       "\"; an opponent's box objects must be named with its index \"" +
                                                       index + "\"");
            }
            // Direct children are searched, not deeper ones, so a trigger nested further down does
            // not count.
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

void LevelController::ValidateWater(ContentFaultReport& report) const {
    // Each window (entry k, entry k + 1] lets step k start; an empty window stops the water for good.
    for (std::size_t k = 0; k + 1 < oceanrisingTimes.size(); ++k) {
        // For the times 5, 10, 10 the window of step 1 runs from 10 to 10 and can never hold the
        // clock, so entry 2 is reported. The negated test catches NaN too.
        if (!(oceanrisingTimes[k + 1] > oceanrisingTimes[k])) {
            report.Fault("oceanrisingTimes/" + std::to_string(k + 1),
                         "must be later than the entry before it, or the water stops rising at step " + std::to_string(k));
        }
    }
    // The last time only closes the last window: 5, 10, 20 makes two steps and needs two
    // positions. The empty case is split off because size() - 1 would wrap around to a huge
    // number.
    const std::size_t steps = oceanrisingTimes.empty() ? 0 : oceanrisingTimes.size() - 1;
    if (oceanTargetPositions.size() < steps) {
        report.Fault("oceanTargetPositions", "the timetable has " + std::to_string(steps) + " steps but only " +
                                                 std::to_string(oceanTargetPositions.size()) +
                                                 " target positions; a water level needs one per step");
    }
    // Climbs to the topmost object first, so a Shark anywhere in the level's tree is found, not
    // just one below this controller.
    const SceneObject* top = &Object();
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    if (top->GetComponentInChildren<Shark>() == nullptr) {
        report.Fault("levelType", "a water level needs an object with a Shark");
    }
}

std::string LevelController::BackgroundColourFault(std::size_t paletteSize) const {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (levelType != LevelType::Type_1 || (bgColorIndex >= 0 && static_cast<std::size_t>(bgColorIndex) < paletteSize)) {
        return "";
    }
    // The size becomes signed before 1 is taken off, so an empty palette prints "0 to -1" instead
    // of a wrapped number.
    return "the LevelController on '" + Object().name + "' asks for background colour " + std::to_string(bgColorIndex) +
           ", but the GameManager's palette (bgColors) has " + std::to_string(paletteSize) + " colours, 0 to " +
           std::to_string(static_cast<long long>(paletteSize) - 1);
}

// The follow target, look offsets and field of view are set before the rig snaps, so the snap
// works from the level's framing and not from the scene's.
void LevelController::InitLevelStuffs(const std::vector<ColorRgba>& bgColors, Camera& cam, SceneObject& camFollower,
                                      SceneObject* ocean) {
    camFollower.SetPosition(cameraPosition);
    // The x of cameraLook is not passed on. Any non-zero component makes both y and z apply, so a
    // look of (0, 2, 0) also sets lookAhead to 0.
    if (CameraRig* rig = cam.Object().GetComponent<CameraRig>(); rig != nullptr && !(cameraLook == Vec3::Zero())) {
        rig->lookHeight = cameraLook.y;
        rig->lookAhead = cameraLook.z;
    }
    if (cameraFieldOfView > 0.0f) {
        cam.fieldOfView = cameraFieldOfView;
    }
    if (CameraRig* rig = cam.Object().GetComponent<CameraRig>()) {
        rig->Snap();
    }
    if (AudioManager* audio = AudioManager::Find(GetScene())) {
        audio->PlayMusic(Theme());
    }
    switch (levelType) {
        case LevelType::Type_1:
            // An assert vanishes in builds with NDEBUG, so the index below then rests on the
            // content check made beforehand.
            assert(BackgroundColourFault(bgColors.size()).empty() && "checked by the game manager and validate");
            cam.SetBackgroundColor(bgColors[static_cast<std::size_t>(bgColorIndex)]);
            // Returns instead of breaking, so hasSkybox has no effect on a plain level and the
            // palette colour stays.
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
    if (hasSkybox) {
        cam.SetClearToSky(true);
    }
}

// A Type_1 level plays "PlainTheme" even with hasOceanSound set, and so does a Type_2 level
// without it.
const char* LevelController::Theme() const {
    // The sea's theme where the level has the ocean's sound; else the one of its kind.
    if (hasOceanSound && levelType != LevelType::Type_1) {
        return "WaterTheme";
    }
    return levelType == LevelType::Type_3 ? "PreviewTheme" : "PlainTheme";
}

// Empty slots are passed over. An opponent's own victory does not come through here, since the
// winner must be left out of it.
void LevelController::FailCaseForAllOpponents() {
    for (auto& opponent : opponents) {
        if (AIController* controller = opponent.Get()) {
            controller->SetFailCase();
        }
    }
}

// Each call adds a frame's time to the clock, so calling it twice in a frame would run the
// timetable at double speed, and frames without a call do not count.
void LevelController::RiseOcean(SceneObject* ocean) {
    if (levelType != LevelType::Type_2) {
        return;
    }
    const float deltaTime = GetScene().DeltaTime();
    timer += deltaTime;
    const std::size_t k = static_cast<std::size_t>(oceanTargetCount);
    UIManager* ui = GetScene().FindObjectOfType<UIManager>();
    // A step starts only inside its window (after its time, at most the next one); a frame that
    // jumps over the whole window skips the step, and with it every later one.
    if (k + 1 < oceanrisingTimes.size() && timer > oceanrisingTimes[k] && timer <= oceanrisingTimes[k + 1] &&
        k < oceanTargetPositions.size()) {
        isWaterRising = true;
        if (ui != nullptr) {
            ui->SetWaterRisingText(true);
        }
    }
    if (!isWaterRising || ocean == nullptr) {
        return;
    }
    // k is in range here: the flag is raised only when a target for k exists, and it is lowered in
    // the same call that moves on to the next step.
    const Vec3 target = oceanTargetPositions[k];
    // The frame time is the largest distance moved, so the water travels one unit per second: a
    // target 3 units away takes about 3 s.
    ocean->SetPosition(MoveTowards(ocean->Position(), target, deltaTime));
    // The exact comparison works because MoveTowards returns the target itself once it is within
    // reach.
    if (ocean->Position() == target) {
        hasReached = true;
        oceanTargetCount = static_cast<int>(k) + 1;
        if (Shark* shark = GetScene().FindObjectOfType<Shark>()) {
            shark->SetTarget();
        }
        if (ui != nullptr) {
            ui->SetWaterRisingText(false);
        }
        isWaterRising = false;
    }
}

}  // namespace tt
