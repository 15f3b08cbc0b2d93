#include "game/presentation/HitEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/scene/EffectPool.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ScalePop.h"

namespace tt {

namespace {

// A splash at this speed (a ball dropping from a throw's height) has the size 1.
constexpr float splashReferenceSpeed = 10.0f;
// Below this size there are no droplets, only rings (the water creeping over a character).
constexpr float dropletThreshold = 0.25f;
constexpr float secondRingDelay = 0.2f;

ColorRgba Lighter(ColorRgba color, float towardsWhite) {
    return {color.r + (1.0f - color.r) * towardsWhite, color.g + (1.0f - color.g) * towardsWhite,
            color.b + (1.0f - color.b) * towardsWhite, color.a};
}

}  // namespace

void ShowObstacleBreak(Scene& scene, const SceneObject& obstacle, Vec3 hitFrom) {
    EffectPool* pool = scene.FindObjectOfType<EffectPool>();
    if (pool == nullptr) {
        return;
    }
    const MeshRenderer* mesh = obstacle.GetComponent<MeshRenderer>();
    ColorRgba color = mesh != nullptr ? mesh->color : ColorRgba::White();
    color.a = 1.0f;
    const Vec3 scale = obstacle.localScale;
    const float size = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z), 0.3f});
    // From the face that was hit, so that the flash and the pieces are not lost inside the
    // column (the blocks above drop into the gap at once).
    const Vec3 centre = obstacle.Position();
    Vec3 towardsHit{hitFrom.x - centre.x, 0.0f, hitFrom.z - centre.z};
    towardsHit = towardsHit.Normalized();
    RenderParticles look;
    look.count = 6;  // chips
    look.speed = 4.5f;
    look.size = 0.25f * size;  // pieces are 1.8 times as large
    look.lifetime = 1.0f;
    look.color = Lighter(color, 0.35f);
    look.debrisCount = 6;
    look.debrisColor = color;
    look.flashSize = 1.5f * size;
    look.flashColor = Lighter(color, 0.7f);
    pool->Spawn(look, centre + towardsHit * (0.5f * size + 0.05f));
}

void ShowBallCaught(Scene& scene, SceneObject& ball) {
    if (ScalePop* pop = ball.GetComponent<ScalePop>()) {
        pop->Play();
    }
    EffectPool* pool = scene.FindObjectOfType<EffectPool>();
    if (pool == nullptr) {
        return;
    }
    RenderParticles look;
    look.count = 10;
    look.speed = 2.2f;
    look.size = 0.09f;
    look.lifetime = 0.45f;
    look.color = {1.0f, 0.95f, 0.6f, 1.0f};
    look.isRound = true;
    look.flashSize = 0.9f;
    look.flashColor = {1.0f, 1.0f, 1.0f, 0.9f};
    pool->Spawn(look, ball.Position());
}

void ShowSplash(Scene& scene, Vec3 at, float speed) {
    EffectPool* pool = scene.FindObjectOfType<EffectPool>();
    if (pool == nullptr) {
        return;
    }
    const float size = std::clamp(std::abs(speed) / splashReferenceSpeed, 0.1f, 1.6f);
    RenderParticles look;
    look.count = size >= dropletThreshold ? static_cast<int>(std::lround(4.0f + 14.0f * size)) : 0;
    look.speed = 1.6f + 2.6f * size;
    look.size = 0.2f;
    look.lifetime = 0.75f;
    look.color = {0.88f, 0.96f, 1.0f, 0.95f};
    look.isRound = true;
    // A white puff of foam where it broke the surface.
    look.flashSize = look.count > 0 ? 1.1f * size : 0.0f;
    look.flashColor = {1.0f, 1.0f, 1.0f, 0.85f};
    look.ringSize = 0.5f + 1.3f * size;
    look.ringSeconds = 0.9f;
    pool->Spawn(look, at);
    RenderParticles echo;
    echo.count = 0;
    echo.ringSize = 0.65f * look.ringSize;
    echo.ringSeconds = 0.9f;
    echo.lifetime = 0.0f;
    pool->Spawn(echo, at, secondRingDelay);
}

}  // namespace tt
