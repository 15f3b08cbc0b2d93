#include "app/Autoplay.h"

#include <cmath>

#include "game/levels/GameManager.h"
#include "game/player/CharacterRules.h"
#include "game/player/PlayerController.h"
#include "platform/ui/UiInput.h"

namespace tt {

namespace {

constexpr int dragFrames = 6;
constexpr float dragLength = 300.0f;  // pixels, for throws where only the direction counts

}  // namespace

AutoplayBot::AutoplayBot(float screenWidth, float screenHeight, unsigned long long seed)
    : width(screenWidth), height(screenHeight), random(seed ^ 0x5eedb07ULL) {}

std::optional<Vec3> AutoplayBot::AimDrag(const PlayerController& player, Vec3 target, const Scene& scene) {
    const GameManager* manager = player.gameManager.Get();
    const Rigidbody* ball = player.currentBall.Get();
    if (manager == nullptr || ball == nullptr || !player.ballThrowStartPoint) {
        return std::nullopt;
    }
    const Vec3 start = player.ballThrowStartPoint->Position();
    const Vec3 delta = target - start;
    const float horizontal = std::sqrt(delta.x * delta.x + delta.z * delta.z);
    if (horizontal < 1e-3f) {
        return std::nullopt;
    }
    // Horizontal drag direction follows the target's; the upward drag becomes forward (+z).
    const float r = delta.x / delta.z;
    if (manager->levelController->levelType != LevelType::Type_3) {
        const float dy = delta.z >= 0.0f ? dragLength / std::sqrt(1.0f + r * r) : -dragLength / std::sqrt(1.0f + r * r);
        return Vec3{r * dy, dy, 0.0f};
    }
    // The drag length sets the speed: solve the arc through the target.
    const float k = player.throwForce * scene.FixedStep() / ball->Mass();
    const float g = -scene.Gravity().y;
    const float c = playerThrowLift / std::sqrt(1.0f + r * r);  // rise per unit of horizontal speed
    const float lift = c * horizontal - delta.y;
    if (k <= 0.0f || g <= 0.0f || lift <= 0.0f) {
        return std::nullopt;
    }
    const float horizontalSpeed = std::sqrt(g * horizontal * horizontal / (2.0f * lift));
    const float dy = horizontalSpeed / (k * std::sqrt(1.0f + r * r)) * (delta.z >= 0.0f ? 1.0f : -1.0f);
    return Vec3{r * dy, dy, 0.0f};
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
            reactionFrames = -1;
            return;
        }
        // A person takes a moment to react to the new ball.
        if (reactionFrames < 0) {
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
    const float t = std::min(1.0f, static_cast<float>(dragFrame) / dragFrames);
    pointer.position = pressPoint + drag * t;
    if (dragFrame >= dragFrames) {
        pointer.isReleasedThisFrame = true;
        pointer.isHeld = false;
        phase = Phase::Waiting;
    }
}

}  // namespace tt
