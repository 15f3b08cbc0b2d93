// The player's character: pointer aiming and throwing, the camera target, obstacle clearing,
// box-to-box progression or stack rising, and the outcome of the race.
#pragma once

#include <vector>

#include "game/levels/Box.h"
#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

namespace tt {

class Ball;
class GameManager;
class PlayerParent;

class PlayerController : public Component {
public:
    static constexpr const char* typeName = "PlayerController";
    const char* TypeName() const override { return typeName; }

    ObjectRef ballThrowStartPoint;
    float throwForce = 0.0f;
    bool isWon = false;
    ComponentRef<PlayerParent> playerParent;
    ComponentRef<Rigidbody> currentBall;
    ComponentRef<GameManager> gameManager;
    Vec3 firstPoint;
    Vec3 lastPoint;
    Vec3 initialBallPosition;
    ComponentRef<Animator> animator;
    bool isBallThrown = false;
    bool canBallThrown = false;
    bool isNewBallReady = false;
    std::vector<ComponentRef<Ball>> allThrownBalls;
    int ballCount = 0;
    int comboCount = 0;
    Box* currentBox = nullptr;  ///< an entry of the route in `playerParent`
    int currentBoxIndex = 0;
    bool moveToNextBox = false;
    bool isBallThrowingValidated = false;
    bool isSwimming = false;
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

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    void Update() override;

    /// Once, at start-up, after the character has been activated.
    void InitPlayer();
    void ThrowBall();
    void SetNickname(const std::string& nickName);

    // Obstacle clearing
    void DecreaseObstacles(SceneObject& obstacle, SceneObject& ball);
    void TNTExplosion(SceneObject& tnt, SceneObject& ball);
    // Progression
    void MoveAhead(SceneObject& other);
    void RiseStack(SceneObject& other);
    // Outcome
    void SetVictoryCase();
    void SetFailCase();

    Routine WaitForIdle();
    Routine CreateNewBall();

private:
    void ControlInput();
    void FollowPlayerWithCam();
    void SetThrowSpeedForStack();
    void MoveToNextBox();
    void SetExplosionStatus();
    void FaceNicknameToCamera();
};

}  // namespace tt
