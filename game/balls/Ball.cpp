/*
 * Turns a ball's physics contacts into game results. A trigger contact with a box collects the
 * ball: the box's owner advances or raises its stack, the ball is parented into the box, and the
 * owner's victory case is run. A solid contact is sorted by tag into block sounds, the end of the
 * player's combo, or an obstacle or TNT hit passed to the thrower. Characters are looked up in the
 * scene at each contact, and a lookup that finds nothing just drops that part of the reaction.
 */
#include "game/balls/Ball.h"

#include <charconv>

#include "game/audio/AudioManager.h"
#include "game/audio/Vibrations.h"
#include "game/levels/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/presentation/HitEffects.h"
#include "game/score/Score.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace tt {

// An empty reference is accepted without a fault, so a caller that requires a ball template has to
// report its absence itself. Each missing component gets its own fault.
void ValidateBallTemplate(const TemplateRef& ball, const char* field, ContentFaultReport& report) {
    if (!ball) {
        return;
    }
    for (const char* type : {"Rigidbody", "Collider", Ball::typeName}) {
        if (!ball.resolved->HasTopComponent(type)) {
            report.Fault(field, "the ball template \"" + ball.name + "\" needs a " + type + " on its top object");
        }
    }
}

namespace {

PlayerController* Player(const Scene& scene) { return scene.FindObjectOfType<PlayerController>(); }

// The level comes from the GameManager when there is one, even if its reference is empty and the
// result is null. Searching the scene directly is only for scenes without a manager.
LevelController* Level(const Scene& scene) {
    const GameManager* manager = scene.FindObjectOfType<GameManager>();
    return manager != nullptr ? manager->levelController.Get() : scene.FindObjectOfType<LevelController>();
}

/// The opponent whose box objects carry this name, or null when it names none.
AIController* OpponentByBoxName(const Scene& scene, const std::string& name) {
    // The whole name must be a number counted from 0: "1" gives opponents[1], while "", "1a" and
    // "-1" give null. Renaming a box object therefore breaks the link to its opponent.
    int index = -1;
    const auto result = std::from_chars(name.data(), name.data() + name.size(), index);
    if (result.ec != std::errc() || result.ptr != name.data() + name.size() || index < 0) {
        return nullptr;
    }
    LevelController* level = Level(scene);
    if (level == nullptr || static_cast<std::size_t>(index) >= level->opponents.size()) {
        return nullptr;
    }
    return level->opponents[static_cast<std::size_t>(index)].Get();
}

/// The character whose balls carry this owner index: 0 the player, i + 1 opponent i; null for
/// any other.
CharacterCore* ThrowerOf(const Scene& scene, int ownerIndex) {
    if (ownerIndex == 0) {
        return Player(scene);
    }
    LevelController* level = Level(scene);
    // Owner indices run one ahead of the list, so 2 means opponents[1] and needs at least two
    // opponents. An index above 2 gives null however long the list is.
    if (level == nullptr || ownerIndex < 1 || ownerIndex > 2 ||
        static_cast<std::size_t>(ownerIndex) > level->opponents.size()) {
        return nullptr;
    }
    return level->opponents[static_cast<std::size_t>(ownerIndex - 1)].Get();
}

/// The opponent whose box holds the trigger `other`, or null.
AIController* OpponentOfBox(const Scene& scene, const SceneObject& other) {
    const SceneObject* box = other.Parent();
    return box != nullptr ? OpponentByBoxName(scene, box->name) : nullptr;
}

}  // namespace

void Ball::OnTriggerEnter(SceneObject& other) {
    Scene& scene = GetScene();
    if (other.tag == "PlayerBox") {
        isCollected = true;
        ShowBallCaught(scene, Object());
        if (Vibrations* vibrations = scene.FindObjectOfType<Vibrations>()) {
            vibrations->ShakePhoneMediumImpact();
        }
        if (AudioManager* audio = AudioManager::Find(scene)) {
            audio->Play("Point");
        }
        // The level action runs before the score, so the combo count used below is the one left
        // after MoveAhead or RiseStack.
        SetPlayerLevelAction(other);
        PlayerController* player = Player(scene);
        if (Score* score = scene.FindObjectOfType<Score>(); score != nullptr && player != nullptr) {
            // A combo of 3 adds 30, and a combo of 0 adds nothing.
            score->IncrementDiamondCount(player->comboCount * 10);
            score->ShowComboFeedback(player->comboCount, other.Position());
        }
        if (player != nullptr) {
            player->SetVictoryCase();
        }
    }
    if (other.tag == "OpponentBox") {
        isCollected = true;
        ShowBallCaught(scene, Object());
        SetOpponentLevelAction(other);
        if (AIController* opponent = OpponentOfBox(scene, other)) {
            opponent->SetVictoryCase();
        }
    }
}

void Ball::SetPlayerLevelAction(SceneObject& other) { CountFor(Player(GetScene()), other); }

void Ball::SetOpponentLevelAction(SceneObject& other) { CountFor(OpponentOfBox(GetScene(), other), other); }

// Type_2 levels raise the owner's stack; the other level types move the owner ahead. The ball goes
// into the box even when no owner or level was found, so it does not depend on the lookup.
void Ball::CountFor(CharacterCore* owner, SceneObject& other) {
    LevelController* level = Level(GetScene());
    if (owner != nullptr && level != nullptr) {
        if (level->levelType == LevelType::Type_2) {
            owner->RiseStack(other);
        } else {
            owner->MoveAhead(other);
        }
    }
    ParentUnderBox(other);
}

// Balls gather under the "BallParent" child of the trigger's parent, which is also where
// Box::DescribeState counts them. Without that child the ball keeps its present parent.
void Ball::ParentUnderBox(SceneObject& other) {
    SceneObject* box = other.Parent();
    SceneObject* ballParent = box != nullptr ? box->FindChild("BallParent") : nullptr;
    if (ballParent != nullptr) {
        Object().SetParent(ballParent, true);
    }
}

void Ball::OnCollisionEnter(SceneObject& other) {
    Scene& scene = GetScene();
    if (other.tag == "Block") {
        // The flag is never cleared, so a player's ball makes this sound once in its life; its
        // later knocks match neither branch and stay silent.
        if (ownerIndex == 0 && !isBlockedOnce) {
            if (AudioManager* audio = AudioManager::Find(scene)) {
                audio->Play("Block");
            }
            isBlockedOnce = true;
        } else if (ownerIndex != 0) {
            // An opponent's knocks are heard from where they happen, every one.
            if (AudioManager* audio = AudioManager::Find(scene)) {
                audio->PlayAt("OpponentBlock", Object().Position());
            }
        }
    } else if (other.tag == "Ground") {
        // Only a thrown ball of the player ends the combo, so one that touches the ground before
        // its throw costs nothing. The flag limits this to once per ball: rolling or bouncing
        // later cannot wipe out a combo built up since.
        if (!isComboCountResetted && ownerIndex == 0 && isThrown) {
            if (PlayerController* player = Player(scene)) {
                player->comboCount = 0;
            }
            isComboCountResetted = true;
        }
    } else if (other.tag == "ObstacleCube") {
        if (CharacterCore* thrower = ThrowerOf(scene, ownerIndex)) {
            thrower->DecreaseObstacles(other, Object());
        }
    } else if (other.tag == "TNT") {
        if (CharacterCore* thrower = ThrowerOf(scene, ownerIndex)) {
            thrower->TNTExplosion(other, Object());
        }
    }
}

void Ball::DescribeState(StateWriter& out) const {
    const SceneObject& object = Object();
    out.Write("ownerIndex", ownerIndex);
    out.Write("position", object.Position());
    const Rigidbody* body = object.GetComponent<Rigidbody>();
    if (body != nullptr) {
        out.Write("velocity", body->Velocity());
    } else {
        out.WriteNull("velocity");
    }
    // Without a Rigidbody the mass reads 0 and gravity false, so the same keys are written
    // whatever components the ball has.
    out.Write("mass", body != nullptr ? body->Mass() : 0.0f);
    out.Write("useGravity", body != nullptr && body->UsesGravity());
    const Collider* collider = object.GetComponent<Collider>();
    out.Write("isTrigger", collider != nullptr && collider->IsTrigger());
    out.Write("isThrown", isThrown);
    out.Write("isCollected", isCollected);
}

}  // namespace tt
