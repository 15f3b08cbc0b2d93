/*
 * Plays by setting the pointer once per frame, switching between waiting for a ball and dragging.
 * While it waits, Step plans a press time when a ball shows; once that time comes, PlanStroke
 * fixes the press point, the drag and its duration, and the following frames move the pointer
 * along that drag until it is released. The random draws come from one seeded generator, so their
 * order is part of a run's outcome.
 */
#include "app/session/PersonPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/session/Autoplay.h"
#include "game/levels/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/ui/UiInput.h"

namespace tt {

namespace {

constexpr float degrees = 3.14159265f / 180.0f;
constexpr float windowPoints = 960.0f;  // the height the stroke lengths are given in

bool IsBallShown(const PlayerController& player) {
    return player.canBallThrown && !player.isNewBallReady && !player.isBallThrown && player.currentBall.Get() != nullptr &&
           player.currentBox != nullptr && player.currentBox->box;
}

}  // namespace

PersonPlayer::PersonPlayer(float screenWidth, float screenHeight, unsigned long long seed)
    : width(screenWidth), height(screenHeight), random(seed ^ 0x9e75011ULL) {
    beatSeconds = random.Range(1.3f, 1.5f);
}

bool PersonPlayer::PlanStroke(const PlayerController& player, const Scene& scene) {
    const SceneObject& box = *player.currentBox->box;
    // The middle of the box's opening.
    const Vec3 target = box.Position() + Vec3{0.0f, 0.5f * box.LossyScale().y, 0.0f};
    const auto aimed = AutoplayBot::AimDrag(player, target, scene);
    if (!aimed) {
        return false;
    }
    const float pointsPerPixel = windowPoints / height;
    const bool isPreview = player.gameManager->levelController->levelType == LevelType::Type_3;
    // AimDrag's result is scaled from the reference height to this screen: at twice that height
    // the same aim takes twice the pixels.
    const Vec3 exact = *aimed * (height / UiInput::referenceHeight);  // screen pixels
    float length = std::sqrt(exact.x * exact.x + exact.y * exact.y);
    if (isPreview) {
        // The stroke that lays the mark on the box, as near as an eye holds it, and no longer
        // than the screen allows.
        length *= 1.0f + random.Range(-lengthSpread, lengthSpread);
        length = std::min(length, strokeLongest / pointsPerPixel);
    } else {
        length = random.Range(strokeMin, strokeMax) / pointsPerPixel;
    }
    // The angle is measured from straight up, hence atan2(x, y) here and sine for x, cosine for y
    // below. Adding two draws makes small errors likelier than large ones, up to 5 degrees either
    // way.
    const float angle =
        std::atan2(exact.x, exact.y) +
        (random.Range(-aimSpreadDegrees, aimSpreadDegrees) + random.Range(-aimSpreadDegrees, aimSpreadDegrees)) * degrees;
    drag = {length * std::sin(angle), length * std::cos(angle), 0.0f};
    // A flick where only the direction counts; a held aim where the line is watched.
    strokeSeconds = isPreview ? random.Range(0.45f, 0.8f) : random.Range(0.12f, 0.22f);
    pressPoint = {width * random.Range(0.45f, 0.55f), height * random.Range(0.2f, 0.3f), 0.0f};
    return true;
}

void PersonPlayer::Step(Engine& engine, PointerState& pointer) {
    Scene* scene = engine.ActiveScene();
    PlayerController* player = playerLookup.Get(scene);
    const GameManager* manager = player != nullptr ? player->gameManager.Get() : nullptr;
    if (manager == nullptr || !manager->isGameStarted || manager->isGameFinished) {
        return;
    }
    const double now = scene->Time();
    if (now < lastPressAt) {  // a fresh play scene
        lastPressAt = -1e9;
        phase = Phase::Waiting;
    }
    if (phase == Phase::Waiting) {
        if (!IsBallShown(*player)) {
            pressAt = -1.0;
            return;
        }
        if (pressAt < 0.0) {
            // The later of reaction and beat wins. With the last press at 10.0, a beat of 1.4 and
            // a ball seen at 10.9 with a reaction of 0.3, the press comes at 11.4, not 11.2.
            pressAt = std::max(now + random.Range(reactionMin, reactionMax), lastPressAt + beatSeconds);
        }
        // When no aim is found, pressAt stays in the past and planning is tried again next frame;
        // PlanStroke makes no random draw before it has an aim.
        if (now + 1e-6 < pressAt || !PlanStroke(*player, *scene)) {
            return;
        }
        pressAt = -1.0;
        lastPressAt = now;
        strokeStart = now;
        pointer.isPressedThisFrame = true;
        pointer.isHeld = true;
        pointer.position = pressPoint;
        phase = Phase::Dragging;
        return;
    }
    const float t = std::min(1.0f, static_cast<float>(now - strokeStart) / strokeSeconds);
    // Halfway through the time (t = 0.5) the pointer has covered 0.75 of the drag, and at t = 1
    // exactly all of it.
    const float eased = t * (2.0f - t);  // a thumb slows towards the end of its stroke
    pointer.position = pressPoint + drag * eased;
    if (t >= 1.0f) {
        pointer.isReleasedThisFrame = true;
        pointer.isHeld = false;
        phase = Phase::Waiting;
    }
}

}  // namespace tt
