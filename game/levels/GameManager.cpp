/*
 * Brings a scene from loaded content to running play. Start has the LevelCreator instantiate the
 * level, finds the LevelController that came with it, activates the chosen character and hands the
 * camera, follow target and ocean to the level; StartGame later swaps the screens and raises
 * isGameStarted. The effect routines share one pattern: instantiate a template, wait, then destroy
 * the instance through an ObjectRef that is looked up again after the wait. ValidateContent
 * demands the references that Start uses without a null test.
 */
#include "game/levels/GameManager.h"

#include <stdexcept>

#include "game/levels/LevelCreator.h"
#include "game/player/DrawTrajectory.h"
#include "game/player/PlayerController.h"
#include "game/screens/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tt {

void GameManager::DescribeFields(FieldVisitor& visitor) {
    FieldComponent(visitor, "mainCam", mainCam);
    visitor.Field("defaultFollower", defaultFollower);
    visitor.Field("ocean", ocean);
    FieldComponent(visitor, "linePrefab", linePrefab);
    visitor.Field("TNT_EffectPrefab", TNT_EffectPrefab);
    visitor.Field("boxDestroyEffectPrefab", boxDestroyEffectPrefab);
    visitor.Field("confettiEffectPrefab", confettiEffectPrefab);
    visitor.Field("ballReadyEffectPrefab", ballReadyEffectPrefab);
    visitor.Field("emptyPressEffectPrefab", emptyPressEffectPrefab);
    visitor.Field("bgColors", bgColors);
    visitor.Field("feedbacks", feedbacks);
    visitor.Field("emojiSprites", emojiSprites);
}

// Reports faults and carries on, so one pass can list several. ocean and linePrefab are not
// demanded, because Start passes on a null ocean and tests the line before use.
void GameManager::ValidateContent(ContentFaultReport& report) const {
    if (!mainCam) {
        report.Fault("mainCam", "the game manager needs the main camera");
    }
    if (!defaultFollower) {
        report.Fault("defaultFollower", "the game manager needs the camera follow target");
    }
    if (!TNT_EffectPrefab || !boxDestroyEffectPrefab || !confettiEffectPrefab) {
        report.Fault("", "the game manager needs its three effect templates");
    }
    if (bgColors.empty()) {
        report.Fault("bgColors", "the background palette needs at least one colour");
    }
    // Every level this scene can create must find its background colour in the palette; the
    // scene's first build runs this too, so start-up refuses such content with this message.
    const LevelCreator* creator = GetScene().FindObjectOfType<LevelCreator>();
    // Stands in for the level list when the scene has no LevelCreator, so the loop body does not
    // run.
    const std::vector<TemplateRef> none;
    for (const TemplateRef& level : creator != nullptr ? creator->levels : none) {
        if (!level || !level.resolved->IsRead()) {
            continue;  // a level read at its first build is checked then
        }
        // The level is built in a scene of its own so that reading its controller leaves the live
        // scene alone. The scene ends with the iteration, so `controller` must not be kept beyond
        // it.
        Scene scratch(GetEngine(), "palette check: " + level.name);
        const LevelController* controller =
            level.resolved->Build(scratch, nullptr).GetComponentInChildren<LevelController>();
        if (controller == nullptr) {
            continue;
        }
        // With three colours, a Type_1 level asking for index 3 is reported; the other kinds pass
        // with any index, since they do not use the palette.
        if (const std::string fault = controller->BackgroundColourFault(bgColors.size()); !fault.empty()) {
            report.Fault("bgColors", level.name + ".json: " + fault);
        }
    }
    // A combo message picks its text by the count, wrapped by tens.
    if (!feedbacks.empty() && feedbacks.size() < 10) {
        report.Fault("feedbacks", "the combo messages need ten praise texts (they pick one of 0 to 9), not " +
                                      std::to_string(feedbacks.size()));
    }
}

void GameManager::Start() {
    Scene& scene = GetScene();
    // Must come first: the LevelController looked up below belongs to the level instantiated here.
    scene.FindObjectOfType<LevelCreator>()->CreateLevel();
    selectedCharacterIndex = GetEngine().Store().GetInt("SelectedCharIndex");
    levelController = ComponentRef<LevelController>(scene.FindObjectOfType<LevelController>());
    LevelController& level = *levelController;
    // With 4 characters, 0 to 3 are accepted; -1 and 4 fall back to the first character.
    if (const std::size_t characters = level.playerCharsParent->ChildCount();
        selectedCharacterIndex < 0 || static_cast<std::size_t>(selectedCharacterIndex) >= characters) {
        // A store from a version with more characters: play the first one, keep the stored choice.
        GetEngine().events.Log("The stored \"SelectedCharIndex\" " + std::to_string(selectedCharacterIndex) +
                               " is beyond the " + std::to_string(characters) +
                               " characters here; playing the first character.");
        selectedCharacterIndex = 0;
    }

    // Other kinds of level leave the line object as the scene set it.
    if (level.levelType == LevelType::Type_3) {
        if (LineRenderer* line = linePrefab.Get()) {
            line->Object().SetActive(true);
            if (DrawTrajectory* trajectory = DrawTrajectory::instance.Get()) {
                trajectory->lineRenderer = linePrefab;
            }
        }
    }

    // The index was brought into range above, which relies on the parent having at least one
    // child; LevelController::ValidateContent demands that.
    SceneObject& character = SelectedCharacter();
    character.SetActive(true);
    character.GetComponent<PlayerController>()->InitPlayer();

    // The character is already active by now, and on a water level this call adds the player to
    // the shark's targets. The ocean goes as a pointer because it may be null.
    level.InitLevelStuffs(bgColors, *mainCam, *defaultFollower, ocean.Get());
}

SceneObject& GameManager::SelectedCharacter() const {
    return levelController->playerCharsParent->Child(static_cast<std::size_t>(selectedCharacterIndex));
}

void GameManager::StartGame() {
    if (isGameStarted) {
        return;
    }
    UIManager& ui = *GetScene().FindObjectOfType<UIManager>();
    if (SceneObject* start = ui.startScreen.Get()) {
        start->SetActive(false);
    }
    if (SceneObject* game = ui.gameScreen.Get()) {
        game->SetActive(true);
    }
    ui.SetFlagAndNicknameOfPlayer();
    SelectedCharacter().GetComponent<PlayerController>()->SetNickname(ui.playerNickName);
    // Raised last, so the early return at the top holds only after the screens and nickname are
    // done.
    isGameStarted = true;
}

// Just the first call creates an instance, because nothing in the class lowers
// isConfettiEffectCreated again. A later call waits its five seconds and then destroys the shared
// instance if it still exists.
Routine GameManager::ConfettiEffect(Vec3 pos) {
    if (!isConfettiEffectCreated) {
        confettiEffect = ObjectRef(GetScene().Instantiate(confettiEffectPrefab, pos));
        isConfettiEffectCreated = true;
    }
    co_await WaitSeconds{5.0};
    if (SceneObject* effect = confettiEffect.Get()) {
        effect->Destroy();
    }
}

// The reference lives in the routine itself, so the effects of several boxes can overlap, unlike
// the confetti.
Routine GameManager::DestroyBox(Vec3 pos) {
    ObjectRef effect(GetScene().Instantiate(boxDestroyEffectPrefab, pos));
    co_await WaitSeconds{5.0};
    if (SceneObject* object = effect.Get()) {
        object->Destroy();
    }
}

Routine GameManager::Explosion(Vec3 pos) {
    // Shifted 1.25 along negative z: a blast at z = 10 shows its effect at 8.75.
    ObjectRef effect(GetScene().Instantiate(TNT_EffectPrefab, {pos.x, pos.y, pos.z - 1.25f}));
    co_await WaitSeconds{3.0};
    if (SceneObject* object = effect.Get()) {
        object->Destroy();
    }
}

// The template is a reference and is read before the wait; code added after co_await must not use
// it unless the caller's template outlives the routine.
Routine GameManager::ShortEffect(const TemplateRef& effectTemplate, Vec3 pos) {
    if (!effectTemplate) {
        co_return;
    }
    ObjectRef effect(GetScene().Instantiate(effectTemplate, pos));
    co_await WaitSeconds{1.0};
    if (SceneObject* object = effect.Get()) {
        object->Destroy();
    }
}

}  // namespace tt
