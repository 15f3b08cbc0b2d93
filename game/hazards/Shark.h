// The shark of water levels: it patrols a loop just under the surface, picks the lowest
// character whenever a water step ends, and once anyone stands too deep it rushes at that
// victim, drags it under and takes it out of the race.
#pragma once

#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace tt {

class GameManager;

class Shark : public Component {
public:
    static constexpr const char* typeName = "Shark";
    const char* TypeName() const override { return typeName; }

    /// How far below the surface a character must stand before the shark attacks.
    static constexpr float attackDepth = 0.6f;
    /// The patrol swims this far under the surface.
    static constexpr float patrolDepth = 1.25f;
    /// The attack aims this far above the victim's position.
    static constexpr float attackLift = 0.3f;
    /// World height of the drag point.
    static constexpr float dragHeight = -2.5f;
    static constexpr float patrolTurnFactor = 4.0f;
    static constexpr float rushTurnFactor = 15.0f;

    // State
    int pointIndex = 0;
    bool isReachedToTarget = false;
    bool isAttacked = false;

    // Settings (targets grows by the player's character at level start)
    std::vector<ObjectRef> targets;
    float movementSpeed = 2.0f;
    float rotationSpeed = 1.0f;  ///< radians per second, before the patrol or rush factor
    float attackSpeed = 6.0f;
    ComponentRef<Animator> animator;
    std::vector<ObjectRef> pathPoints;
    bool isOnce = false;

    // State
    ObjectRef currentTarget;
    bool canAttack = false;
    Vec3 tempTargetPos;
    Vec3 tempInitialPos;
    Vec3 newTargetPos;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    void DescribeState(StateWriter& out) const override;
    void Update() override;

    /// Adds the scene's player character to the characters the shark may hunt.
    void AddPlayerIntoTargets();
    /// Chooses the lowest character as the victim and allows an attack.
    void SetTarget();
    /// One frame of movement: drag, rush or patrol, the first that applies.
    void MoveShark();
    /// Starts an attack on the chosen victim once any target stands too deep in the water.
    void DecideAttack();
    /// The lowest object of `list` (ties: a random first pick, else the earliest); empty for an empty list.
    ObjectRef GetLowest(const std::vector<ObjectRef>& list) const;
    /// Turns the shark about the vertical axis towards `point`, at `rotationSpeed` x `factor`.
    void Rotator(Vec3 point, float factor);
    /// Index of the path point nearest to the shark (ties go to the earlier point); 0 without points.
    int GetClosestPointIndex() const;

    /// The drag point for a shark that started at `initial` and caught its victim at `target`.
    static Vec3 DragPoint(Vec3 initial, Vec3 target);

private:
    /// The water object's height; false when the scene has no water.
    bool SurfaceHeight(float& height) const;
    void Drag(SceneObject& victim);
    void Rush(SceneObject& victim);
    void Patrol();
    void SetAttackAnimation(bool value);
    /// Ends an attack whose victim is gone.
    void AbandonAttack();

    mutable ComponentRef<GameManager> gameManager;
};

}  // namespace tt
