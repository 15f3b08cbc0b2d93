/*
 * Keeps a list of balls and characters with the height each had over the water at the last frame,
 * and finds a crossing by the change of sign between two frames. The list is rebuilt only when the
 * scene's structure stamp changes, and known heights are carried over then, so a rebuild does not
 * lose a fall in progress. A newly listed object needs one frame to record a height before it can
 * splash.
 */
#include "game/presentation/WaterSplashes.h"

#include "game/balls/Ball.h"
#include "game/player/CharacterCore.h"
#include "game/presentation/HitEffects.h"
#include "platform/core/Scene.h"

namespace tt {

void WaterSplashes::ValidateContent(ContentFaultReport& report) const {
    if (!water) {
        report.Fault("water", "names no object");
    }
}

void WaterSplashes::Update() {
    Scene& scene = GetScene();
    const SceneObject* body = water.Get();
    if (body == nullptr || !body->IsActiveInHierarchy()) {
        // Heights from before the water was hidden must not count as a crossing when it returns.
        watched.clear();
        collectedAt = 0;
        return;
    }
    const float seconds = scene.DeltaTime();
    if (seconds <= 0.0f) {
        return;  // held still: nothing moves
    }
    if (scene.StructureStamp() != collectedAt) {
        Collect();
        collectedAt = scene.StructureStamp();
    }
    const float surface = body->Position().y;
    for (Watched& entry : watched) {
        const SceneObject* object = entry.object.Get();
        if (object == nullptr || object->IsDestroyed() || (entry.ball != nullptr && entry.ball->isCollected)) {
            entry.hasHeight = false;
            continue;
        }
        const Vec3 position = object->Position();
        const float height = position.y - surface;
        // Above before and at or below now, so a thing resting in the water does not splash again.
        // From 0.3 to -0.1 in 0.02 s, the share is 0.3 / 0.4 = 0.75 and the speed 0.4 / 0.02 = 20.
        if (entry.hasHeight && entry.height > 0.0f && height <= 0.0f) {
            // Where the path from the last frame met the surface.
            const float share = entry.height / (entry.height - height);
            Vec3 at = entry.position + (position - entry.position) * share;
            at.y = surface;
            ShowSplash(scene, at, (entry.height - height) / seconds);
        }
        entry.position = position;
        entry.height = height;
        entry.hasHeight = true;
    }
}

void WaterSplashes::Collect() {
    found.clear();
    const Scene& scene = GetScene();
    const auto keep = [&](SceneObject& object, const Ball* ball) {
        Watched entry;
        entry.object = ObjectRef(object);
        entry.ball = ball;
        for (const Watched& known : watched) {
            if (known.object == &object) {
                // Takes the whole old entry, with its last position and height.
                entry = known;
                break;
            }
        }
        found.push_back(entry);
    };
    for (Ball* ball : scene.FindObjectsOfType<Ball>()) {
        keep(ball->Object(), ball);
    }
    for (CharacterCore* character : scene.FindObjectsOfType<CharacterCore>()) {
        keep(character->Object(), nullptr);
    }
    // Objects no longer found drop out here; the old list becomes the next work list.
    watched.swap(found);
}

}  // namespace tt
