/*
 * Moves the shark through patrol, rush and drag, steered by a few flags. SetTarget must come
 * first: it picks the victim, notes the shark's position and sets canAttack. DecideAttack then
 * sets isAttacked once a target is deep enough, Rush closes in and sets isReachedToTarget, and
 * Drag pulls the victim along and clears all three flags. Patrol fills the remaining frames, and
 * its arrival at a path point clears isOnce, which permits the next attack. Heights are taken from
 * the ocean object; without one the shark neither patrols nor starts an attack.
 */
#include "game/hazards/Shark.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/audio/AudioManager.h"
#include "game/levels/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tt {

namespace {

/// Turns `current` towards `target` by at most `maxRadians`, keeping the length of `current`.
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians) {
    const float length = current.Magnitude();
    const Vec3 from = current.Normalized();
    const Vec3 to = target.Normalized();
    if (length <= 1e-5f || to.SqrMagnitude() == 0.0f) {
        return current;
    }
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would give
    // NaN, hence the clamp.
    const float angle = std::acos(std::clamp(Dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) {
        return to * length;
    }
    Vec3 axis = Cross(from, to);
    // Nearly parallel vectors give no usable axis from the cross product, and normalizing it would
    // be meaningless.
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite directions: turn about the vertical unless the shark looks straight up or down.
        axis = Cross(from, Vec3::Up()).SqrMagnitude() > 1e-12f ? Vec3::Up() : Vec3::Right();
    }
    axis = axis.Normalized();
    // Rodrigues' rotation of `from` about `axis`.
    const float c = std::cos(maxRadians);
    // An axis from the cross product is perpendicular to the heading, which makes the last term
    // below zero. The term matters for the vertical fallback axis when the heading is tilted.
    const float s = std::sin(maxRadians);
    const Vec3 turned = from * c + Cross(axis, from) * s + axis * (Dot(axis, from) * (1.0f - c));
    return turned.Normalized() * length;
}

}  // namespace

void Shark::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("targets", targets);
    visitor.Field("movementSpeed", movementSpeed);
    visitor.Field("rotationSpeed", rotationSpeed);
    visitor.Field("attackSpeed", attackSpeed);
    FieldComponent(visitor, "animator", animator);
    visitor.Field("pathPoints", pathPoints);
    visitor.Field("isOnce", isOnce);
}

void Shark::ValidateContent(ContentFaultReport& report) const {
    if (pathPoints.empty()) {
        report.Fault("pathPoints", "the shark needs at least one path point to patrol");
    }
    for (std::size_t i = 0; i < pathPoints.size(); ++i) {
        if (!pathPoints[i]) {
            report.Fault("pathPoints/" + std::to_string(i), "names no object");
        }
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i]) {
            report.Fault("targets/" + std::to_string(i), "names no object");
        }
    }
    // Written as a negated comparison so that NaN is reported too, which a plain "<= 0" test would
    // let through.
    if (!(movementSpeed > 0.0f)) {
        report.Fault("movementSpeed", "must be above 0, or the shark never reaches a path point");
    }
    if (!(attackSpeed > 0.0f)) {
        report.Fault("attackSpeed", "must be above 0, or an attack never ends");
    }
    if (rotationSpeed < 0.0f) {
        report.Fault("rotationSpeed", "must not be negative");
    }
    if (!animator) {
        report.Fault("animator", "the shark needs an Animator for its \"isAttacked\" flag");
    }
}

// Movement comes before the decision, so an attack decided in this frame starts moving the shark
// in the next one.
void Shark::Update() {
    MoveShark();
    DecideAttack();
}

void Shark::AddPlayerIntoTargets() {
    if (PlayerController* player = GetScene().FindObjectOfType<PlayerController>()) {
        // There is no check for duplicates: a second call lists the player twice. Drag removes all
        // entries equal to its victim, so both would go together.
        targets.push_back(ObjectRef(player->Object()));
    }
}

void Shark::SetTarget() {
    canAttack = true;
    currentTarget = GetLowest(targets);
    // Drag later works out its end point from this position, not from where the rush began.
    tempInitialPos = Object().Position();
}

ObjectRef Shark::GetLowest(const std::vector<ObjectRef>& list) const {
    if (list.empty()) {
        return {};
    }
    const int first = GetEngine().random.Range(0, static_cast<int>(list.size()));
    ObjectRef candidate = list[static_cast<std::size_t>(first)];
    // The strict comparison lets the random first pick win a tie. With heights 2, 1, 1, a first
    // pick of index 2 stays, while a first pick of index 0 gives way to index 1. Entries without
    // an object are skipped, and a first pick without one yields to the first entry that has one.
    for (const ObjectRef& entry : list) {
        SceneObject* object = entry.Get();
        SceneObject* best = candidate.Get();
        if (object == nullptr || object == best) {
            continue;
        }
        if (best == nullptr || object->Position().y < best->Position().y) {
            candidate = entry;
        }
    }
    return candidate;
}

void Shark::DecideAttack() {
    float surface = 0.0f;
    if (!SurfaceHeight(surface)) {
        return;
    }
    for (const ObjectRef& entry : targets) {
        const SceneObject* object = entry.Get();
        if (object == nullptr) {
            continue;
        }
        // With the surface at 0, a target at -0.7 starts the attack and one at -0.5 does not. The
        // target that is too deep need not be the victim: Rush goes for currentTarget. Setting
        // isOnce inside the loop keeps further deep targets from triggering again in the same
        // pass.
        if (canAttack && object->Position().y < surface - attackDepth && !isOnce) {
            GetEngine().events.Log("gg" + object->name);
            isAttacked = true;
            isOnce = true;
        }
    }
}

void Shark::MoveShark() {
    // Both flags are set during a drag, because Rush leaves isAttacked on, so the drag has to be
    // tested before the rush. When the victim is gone, control falls through to Patrol in the same
    // frame.
    if (isReachedToTarget || isAttacked) {
        SceneObject* victim = currentTarget.Get();
        if (victim == nullptr) {
            AbandonAttack();
        } else if (isReachedToTarget) {
            Drag(*victim);
            return;
        } else {
            Rush(*victim);
            return;
        }
    }
    Patrol();
}

// Each axis moves from the start by twice its distance to the catch, towards the side of zero
// opposite the start. From (4, -3) in x and z with a catch at (1, 2), the distances are 6 and 10
// and the result is x -2, z 7. The direction depends on the sign of the start alone, not on which
// side the target lies.
Vec3 Shark::DragPoint(Vec3 initial, Vec3 target) {
    const float dx = 2.0f * std::fabs(target.x - initial.x);
    const float dz = 2.0f * std::fabs(target.z - initial.z);
    return {initial.x >= 0.0f ? initial.x - dx : initial.x + dx, dragHeight,
            initial.z <= 0.0f ? initial.z + dz : initial.z - dz};
}

void Shark::Drag(SceneObject& victim) {
    newTargetPos = DragPoint(tempInitialPos, tempTargetPos);
    const float step = attackSpeed * GetScene().DeltaTime();
    Object().SetPosition(MoveTowards(Object().Position(), newTargetPos, step));
    victim.SetPosition(MoveTowards(victim.Position(), newTargetPos, step));
    // The exact comparison relies on MoveTowards landing on the point itself in its last step. The
    // shark's arrival alone ends the drag; the victim's position is not checked.
    if (Object().Position() != newTargetPos) {
        return;
    }
    isReachedToTarget = false;
    isAttacked = false;
    // No new attack can start until SetTarget is called again.
    canAttack = false;
    pointIndex = GetClosestPointIndex();
    if (PlayerController* player = victim.GetComponent<PlayerController>()) {
        player->SetFailCase();
    }
    victim.SetActive(false);
    targets.erase(std::remove(targets.begin(), targets.end(), ObjectRef(victim)), targets.end());
}

void Shark::Rush(SceneObject& victim) {
    const Vec3 victimPosition = victim.Position();
    Rotator(victimPosition, rushTurnFactor);
    // The point is recomputed each frame, so the rush follows a moving victim. At speed 6 and a
    // frame of 0.02 s the shark covers at most 0.12 units.
    const Vec3 attackPoint = victimPosition + Vec3{0.0f, attackLift, 0.0f};
    Object().SetPosition(MoveTowards(Object().Position(), attackPoint, attackSpeed * GetScene().DeltaTime()));
    SetAttackAnimation(true);
    if (Object().Position() == attackPoint) {
        if (AudioManager* audio = AudioManager::Find(GetScene())) {
            audio->Play("Scream");
        }
        isReachedToTarget = true;
        // Stored without the lift, as the catch position for DragPoint. The attack animation stays
        // on through the drag, and the first patrol frame turns it off.
        tempTargetPos = victim.Position();
    }
}

void Shark::Patrol() {
    if (static_cast<std::size_t>(pointIndex) < pathPoints.size() && pointIndex >= 0) {
        float surface = 0.0f;
        const SceneObject* point = pathPoints[static_cast<std::size_t>(pointIndex)].Get();
        // Without the point's object or the water the shark holds its place and the index does not
        // advance.
        if (point != nullptr && SurfaceHeight(surface)) {
            const Vec3 pointPosition = point->Position();
            const Vec3 patrolTarget{pointPosition.x, surface - patrolDepth, pointPosition.z};
            // Measured before the move, so the index moves on in the frame after arrival.
            const float distance = Distance(Object().Position(), patrolTarget);
            Object().SetPosition(MoveTowards(Object().Position(), patrolTarget, movementSpeed * GetScene().DeltaTime()));
            Rotator(pointPosition, patrolTurnFactor);
            if (distance < 0.01f) {
                isOnce = false;
                ++pointIndex;
            }
        }
    } else {
        // Passing the last point takes one frame without movement before the loop starts again at
        // the first.
        pointIndex = 0;
    }
    SetAttackAnimation(false);
}

void Shark::Rotator(Vec3 point, float factor) {
    Vec3 wanted = point - Object().Position();
    wanted.y = 0.0f;
    if (wanted.SqrMagnitude() == 0.0f) {
        return;  // straight above or below: no horizontal direction to turn to
    }
    // At speed 1, a frame of 0.02 s and the patrol factor 4, the limit is 0.08 radians; the rush
    // factor 15 raises it to 0.3.
    const Vec3 turned = RotateTowards(Object().Forward(), wanted, rotationSpeed * GetScene().DeltaTime() * factor);
    Object().SetRotation(Quat::LookRotation(turned));
}

int Shark::GetClosestPointIndex() const {
    int best = 0;
    float bestDistance = 0.0f;
    bool hasBest = false;
    for (std::size_t i = 0; i < pathPoints.size(); ++i) {
        const SceneObject* point = pathPoints[i].Get();
        if (point == nullptr) {
            continue;
        }
        const float distance = Distance(point->Position(), Object().Position());
        if (!hasBest || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
            hasBest = true;
        }
    }
    return best;
}

bool Shark::SurfaceHeight(float& height) const {
    // The manager is looked up once and again only if the reference turns empty. The ocean's
    // height is read on each call, so a changing water level takes effect at once.
    if (!gameManager) {
        gameManager = ComponentRef<GameManager>(GetScene().FindObjectOfType<GameManager>());
    }
    const GameManager* manager = gameManager.Get();
    const SceneObject* ocean = manager != nullptr ? manager->ocean.Get() : nullptr;
    if (ocean == nullptr) {
        return false;
    }
    height = ocean->Position().y;
    return true;
}

void Shark::SetAttackAnimation(bool value) {
    if (Animator* anim = animator.Get()) {
        anim->SetBool("isAttacked", value);
    }
}

// isOnce and canAttack are left alone, so another attack has to wait until the patrol reaches a
// path point.
void Shark::AbandonAttack() {
    isReachedToTarget = false;
    isAttacked = false;
}

void Shark::DescribeState(StateWriter& out) const {
    out.Write("position", Object().Position());
    out.Write("pointIndex", pointIndex);
    out.Write("isAttacked", isAttacked);
    out.Write("isReachedToTarget", isReachedToTarget);
    out.Write("canAttack", canAttack);
    out.Write("isOnce", isOnce);
    if (const SceneObject* target = currentTarget.Get()) {
        out.Write("currentTarget", target->name);
    } else {
        out.WriteNull("currentTarget");
    }
    out.BeginList("targets");
    // Targets whose object is gone are left out, so this list can be shorter than the one in
    // memory.
    for (const ObjectRef& ref : targets) {
        if (const SceneObject* object = ref.Get()) {
            out.Write("", object->name);
        }
    }
    out.End();
    out.Write("rotation", Object().Rotation().EulerAngles());
    out.BeginObject("animation");
    if (const Animator* flags = animator.Get()) {
        flags->DescribeState(out);
    }
    out.End();
}

}  // namespace tt
