// What the player's character and the opponents share: the route of boxes and the box in work,
// the throw cycle's flags and the next ball, the clearing of the current box's column with its
// lock, the swim from box to box or the stack, and the pose at the end of the race. Each rule is
// written once here; PlayerController and AIController supply what differs between them (where
// their route, swim speed and stack forces come from, how a dropping obstacle keeps its x, and the
// feedback and outcome around a step) and keep the operations that are theirs alone.
#pragma once

#include <vector>

#include "game/levels/Box.h"
#include "game/levels/ObstacleColumn.h"
#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

namespace tt {

class Ball;
class GameManager;

class CharacterCore : public Component {
public:
    /// What differs in the two characters' clearing rules.
    struct ClearingRules {
        /// How an obstacle above a knocked-out one keeps its x while it drops.
        DropX dropX = DropX::World;
        /// The ball that sets off a TNT block goes with it (the player's); otherwise it plays on.
        bool isTntBallUsedUp = false;
    };

    ObjectRef ballThrowStartPoint;
    float throwForce = 0.0f;
    bool isWon = false;
    ComponentRef<Rigidbody> currentBall;
    ComponentRef<GameManager> gameManager;
    Vec3 firstPoint;
    Vec3 lastPoint;
    Vec3 initialBallPosition;
    ComponentRef<Animator> animator;
    bool isBallThrown = false;
    bool canBallThrown = false;
    bool isNewBallReady = false;
    int ballCount = 0;
    Box* currentBox = nullptr;  ///< an entry of the route
    int currentBoxIndex = 0;
    bool moveToNextBox = false;
    bool isBallThrowingValidated = false;
    bool hasReachedToNextBox = false;
    Vec3 nextBoxThrowPos;
    Box* previousBox = nullptr;
    ObjectRef currentStackBlock;
    int stackCount = 0;
    bool isCollidedWithTNT = false;
    Vec3 tntTargetPos;
    bool isCollidedWithObstacle = false;
    Vec3 obstacleTargetPos;
    /// The box object whose drop holds the lock; a box cleared mid-drop never arrives.
    ObjectRef lockedBox;

    /// What both characters show: place, throw cycle, route progress, clearing lock, stack,
    /// nickname and animation flags.
    void DescribeState(StateWriter& out) const override;

    /// The route, first box first (empty before the character is set up).
    virtual std::vector<Box>& Route() = 0;
    const std::vector<Box>& Route() const;
    /// The index of `box` in the route, or -1 (also for none).
    int IndexInRoute(const Box* box) const;

    // Obstacle clearing
    /// A ball of this character hit an obstacle: it goes when it stands in the current column.
    void DecreaseObstacles(SceneObject& obstacle, SceneObject& ball);
    /// A ball of this character hit a TNT block: it goes with its neighbours in the column.
    void TNTExplosion(SceneObject& tnt, SceneObject& ball);

    // Progression
    /// A ball was collected in one of this character's boxes in a box-to-box level.
    void MoveAhead(SceneObject& other);
    /// A ball was collected in one of this character's boxes in a water level.
    void RiseStack(SceneObject& other);

    Routine CreateNewBall();
    Routine WaitForIdle();

protected:
    explicit CharacterCore(ClearingRules rules_) : rules(rules_) {}

    /// Play has begun and the race is not over: the time in which characters act.
    bool IsPlaying() const;
    /// The start on the route: the first box and its throw force, where new balls appear, the
    /// animation controller; a throw is possible. `currentBall` must be set.
    void StartOnRoute();
    /// The swim to the next box, the climb and the obstacles passed, once a frame of play.
    void MoveToNextBox();
    /// The clearing lock's release once the box has arrived, once a frame of play.
    void SetExplosionStatus();
    /// The next stack force, at each stack rise.
    void SetThrowSpeedForStack();
    /// Turns the name label over the character to the camera, every frame.
    void FaceNicknameToCamera();
    /// The press or aim step: the ball in hand at the throw start point without gravity.
    void ReadyBall(bool isStopped);
    /// The throw's end: the next ball is on its way, and no throw is possible until it is there.
    void FinishThrow();
    /// The end of the race for this character: the throw flags off, `flag` ("isWon" or
    /// "isFailed") on, turned around, and the ball still in hand sent off.
    void TakeEndPose(const char* flag);

    void SetAnimation(const char* flag, bool value);

    // What the two characters do differently
    virtual float SwimSpeed() const = 0;
    virtual const std::vector<float>& StackForces() const = 0;
    virtual const TemplateRef& BallTemplate() const = 0;
    virtual int OwnerIndex() const = 0;
    /// A ball was counted towards the box or the stack.
    virtual void OnBallCollected() {}
    /// Leaving a cleared box for the next one (after the route has moved on).
    virtual void OnSetOff() {}
    /// The swimming flag: the animation's, and whatever mirrors it.
    virtual void SetSwimming(bool isOn) { SetAnimation("isSwimming", isOn); }
    /// A TNT block of the column went off, before its effect shows.
    virtual void OnTntExploded() {}
    /// A new ball is in hand.
    virtual void OnNewBall(Ball& ball) { (void)ball; }
    /// The throw cycle is over, 0.5 s after the release.
    virtual void OnThrowCycleEnded() {}

private:
    bool CanClear(const SceneObject& obstacle, const SceneObject& ball) const;

    ClearingRules rules;
};

}  // namespace tt
