/*
 * Plays by writing the same pointer state a finger would, one Step per frame before the frame
 * runs. While waiting, it counts down a random reaction time, then aims and presses; while
 * dragging, it moves the pointer in even steps and releases at the end. The aim comes from
 * AimDrag, which gives the throw's physical values to DragForThrowAt.
 */
#include "app/session/Autoplay.h"

#include <algorithm>

#include "game/levels/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerThrow.h"
#include "platform/ui/UiInput.h"

namespace tt {

namespace {

// Frames from the press to the release.
constexpr int dragFrames = 6;

}  // namespace

AutoplayBot::AutoplayBot(float screenWidth, float screenHeight, unsigned long long seed)
    : width(screenWidth), height(screenHeight), random(seed ^ 0x5eedb07ULL) {}

// Empty when the manager, the ball or the start point is missing; otherwise the result is whatever
// the solver finds.
std::optional<Vec3> AutoplayBot::AimDrag(const PlayerController& player, Vec3 target, const Scene& scene) {
    const GameManager* manager = player.gameManager.Get();
    const Rigidbody* ball = player.currentBall.Get();
    if (manager == nullptr || ball == nullptr || !player.ballThrowStartPoint) {
        return std::nullopt;
    }
    ThrowSetting setting;
    setting.start = player.ballThrowStartPoint->Position();
    setting.throwForce = player.throwForce;
    setting.ballMass = ball->Mass();
    setting.fixedStep = scene.FixedStep();
    setting.gravity = scene.Gravity();
    setting.levelType = manager->levelController->levelType;
    return DragForThrowAt(setting, target);
}

void AutoplayBot::Step(Engine& engine, PointerState& pointer) {
    Scene* scene = engine.ActiveScene();
    PlayerController* player = playerLookup.Get(scene);
    const GameManager* manager = player != nullptr ? player->gameManager.Get() : nullptr;
    if (manager == nullptr || !manager->isGameStarted || manager->isGameFinished) {
        return;
    }
    if (phase == Phase::Waiting) {
        if (!player->canBallThrown || player->isNewBallReady || player->isBallThrown || player->currentBox == nullptr ||
            !player->currentBox->box) {
            // Losing the chance to throw drops the countdown, so the next chance draws a fresh
            // delay.
            reactionFrames = -1;
            return;
        }
        // A person takes a moment to react to the new ball.
        if (reactionFrames < 0) {
            // A draw of 4 waits four frames, this one included, and presses on the fifth.
            reactionFrames = random.Range(4, 22);
        }
        if (reactionFrames > 0) {
            --reactionFrames;
            return;
        }
        reactionFrames = -1;
        // Aim at the top of the box with a little human spread.
        const SceneObject& box = *player->currentBox->box;
        const Vec3 target = box.Position() + Vec3{random.Range(-0.2f, 0.2f), 0.5f * box.LossyScale().y, 0.0f};
        const auto aimed = AimDrag(*player, target, *scene);
        // With no drag found nothing is pressed, and as the countdown is already -1 the next frame
        // starts a new delay.
        if (!aimed) {
            return;
        }
        // The game hears the drag in reference pixels; the finger moves in the screen's.
        drag = *aimed * (height / UiInput::referenceHeight);
        pressPoint = {width * 0.5f, height * 0.25f, 0.0f};
        pointer.isPressedThisFrame = true;
        pointer.isHeld = true;
        pointer.position = pressPoint;
        phase = Phase::Dragging;
        dragFrame = 0;
        return;
    }
    ++dragFrame;
    // A 60 pixel drag moves 10 pixels a frame; on the sixth t is exactly 1, so the release lands
    // on the full drag.
    const float t = std::min(1.0f, static_cast<float>(dragFrame) / dragFrames);
    pointer.position = pressPoint + drag * t;
    if (dragFrame >= dragFrames) {
        pointer.isReleasedThisFrame = true;
        pointer.isHeld = false;
        phase = Phase::Waiting;
    }
}

}  // namespace tt
