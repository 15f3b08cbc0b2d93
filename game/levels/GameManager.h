// Builds the level at start-up, starts play, keeps the four game-state flags and spawns the
// short-lived effects.
#pragma once

#include <string>
#include <vector>

#include "game/levels/LevelController.h"
#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/LineRenderer.h"

namespace tt {

class GameManager : public Component {
public:
    static constexpr const char* typeName = "GameManager";
    const char* TypeName() const override { return typeName; }

    int selectedCharacterIndex = 0;
    ComponentRef<Camera> mainCam;
    ObjectRef defaultFollower;
    ObjectRef ocean;
    ComponentRef<LineRenderer> linePrefab;
    TemplateRef TNT_EffectPrefab;
    TemplateRef boxDestroyEffectPrefab;
    TemplateRef confettiEffectPrefab;
    std::vector<ColorRgba> bgColors;
    bool isGameStarted = false;
    bool isGameFinished = false;
    bool isPlayerWon = false;
    bool isPlayerFailed = false;
    /// The character whose victory decided the race: 0 the player, k + 1 the opponent at
    /// position k of the level's opponents, -1 none (yet).
    int winnerIndex = -1;
    ComponentRef<LevelController> levelController;
    std::vector<std::string> feedbacks;
    std::vector<AssetPath> emojiSprites;

    void DescribeFields(FieldVisitor& visitor) override;
    void DescribeOperations(OperationList& operations) override {
        operations.Add("StartGame", [this] { StartGame(); });
    }
    void ValidateContent(ContentFaultReport& report) const override;
    /// The race's four flags.
    void DescribeState(StateWriter& out) const override {
        out.Write("isGameStarted", isGameStarted);
        out.Write("isGameFinished", isGameFinished);
        out.Write("isPlayerWon", isPlayerWon);
        out.Write("isPlayerFailed", isPlayerFailed);
    }
    void Start() override;

    /// Begins play; a second call changes nothing.
    void StartGame();
    void ShowConfetti(Vec3 pos) { StartRoutine(ConfettiEffect(pos)); }
    void ShowBoxDestroyEffect(Vec3 pos) { StartRoutine(DestroyBox(pos)); }
    void ShowExplosionEffect(Vec3 pos) { StartRoutine(Explosion(pos)); }

    Routine ConfettiEffect(Vec3 pos);
    Routine DestroyBox(Vec3 pos);
    Routine Explosion(Vec3 pos);

    /// The character chosen for play (child `selectedCharacterIndex` of the characters' parent).
    SceneObject& SelectedCharacter() const;

private:
    bool isConfettiEffectCreated = false;
    ObjectRef confettiEffect;
};

}  // namespace tt
