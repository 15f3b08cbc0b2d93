// A computer-controlled opponent: its own route, scripted press and release points and a
// paced throw cycle.
#pragma once

#include <vector>

#include "game/levels/Box.h"
#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

namespace tt {

class GameManager;
class Animator;

class AIController : public Component {
public:
    static constexpr const char* typeName = "AIController";
    const char* TypeName() const override { return typeName; }

    // Settings
    float attackWaitingTimeOffset = 1.0f;
    ComponentRef<Rigidbody> currentBall;
    TemplateRef ballPrefab;
    ObjectRef ballThrowStartPoint;
    std::vector<Vec3> firstPoints;
    std::vector<Vec3> lastPoints;
    bool isSuper = false;
    int ballCount = 0;
    float runningSpeed = 5.0f;
    ObjectRef currentStackBlock;
    std::vector<Box> boxes;
    std::vector<float> stackForces;

    // State
    bool isWon = false;
    float throwForce = 0.0f;
    int opponentIndex = 0;
    bool isBallThrown = false;
    bool canBallThrown = false;
    bool isNewBallReady = false;
    bool isInputEntered = false;
    ComponentRef<GameManager> gameManager;
    Vec3 firstPoint;
    Vec3 lastPoint;
    Vec3 initialBallPosition;
    ComponentRef<Animator> animator;
    Box* currentBox = nullptr;  ///< an entry of `boxes`
    int currentBoxIndex = 0;
    bool moveToNextBox = false;
    bool isBallThrowingValidated = false;
    bool hasReachedToNextBox = false;
    Vec3 nextBoxThrowPos;
    Box* previousBox = nullptr;
    int stackCount = 0;
    bool isCollidedWithTNT = false;
    Vec3 tntTargetPos;
    bool isCollidedWithObstacle = false;
    Vec3 obstacleTargetPos;
    /// The box object whose drop holds the lock; a box cleared mid-drop never arrives.
    ObjectRef lockedBox;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    void Start() override;
    void Update() override;

    /// One throw cycle: wait, aim, wait, release.
    Routine ControlInput();
    /// Carries out a pending release.
    void ThrowBall();
    void ThrowFuncSetter() { ThrowBall(); }
    Routine CreateNewBall();
    Routine WaitForIdle();
    void SetThrowSpeedForStack();

    /// Takes the failure pose when another character has won.
    void SetFailCase();

    // Clearing, progression and outcome of the opponent's own route.
    void DecreaseObstacles(SceneObject& obstacle, SceneObject& ball);
    void TNTExplosion(SceneObject& tnt, SceneObject& ball);
    void MoveAhead(SceneObject& other);
    void RiseStack(SceneObject& other);
    void SetVictoryCase();

private:
    void MoveToNextBox();
    void SetExplosionStatus();
    void FaceNicknameToCamera();
};

}  // namespace tt
