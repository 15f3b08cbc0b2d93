#include "game/opponents/AIController.h"

#include <string>

#include "game/balls/Ball.h"
#include "game/levels/GameManager.h"
#include "game/levels/ObstacleColumn.h"
#include "game/player/PlayerController.h"
#include "game/screens/OpponentDB.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/TextLabel.h"

namespace tt {

namespace {

constexpr float climbSpeed = 10.0f;

}  // namespace

void AIController::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("attackWaitingTimeOffset", attackWaitingTimeOffset);
    FieldComponent(visitor, "currentBall", currentBall);
    visitor.Field("ballPrefab", ballPrefab);
    visitor.Field("ballThrowStartPoint", ballThrowStartPoint);
    visitor.Field("firstPoints", firstPoints);
    visitor.Field("lastPoints", lastPoints);
    visitor.Field("isSuper", isSuper);
    visitor.Field("ballCount", ballCount);
    visitor.Field("runningSpeed", runningSpeed);
    visitor.Field("currentStackBlock", currentStackBlock);
    FieldRecords(visitor, "boxes", boxes);
    visitor.Field("stackForces", stackForces);
}

void AIController::ValidateContent(ContentFaultReport& report) const {
    ValidateRoute(boxes, "boxes", report);
    if (!currentBall) {
        report.Fault("currentBall", "an opponent needs its first ball");
    } else if (currentBall->Object().GetComponent<Ball>() == nullptr) {
        report.Fault("currentBall", "an opponent's first ball needs a Ball");
    }
    if (!ballPrefab) {
        report.Fault("ballPrefab", "an opponent needs a ball template");
    }
    if (!ballThrowStartPoint) {
        report.Fault("ballThrowStartPoint", "an opponent needs a throw start point");
    }
    if (firstPoints.empty()) {
        report.Fault("firstPoints", "an opponent needs at least one press point");
    }
    if (lastPoints.empty()) {
        report.Fault("lastPoints", "an opponent needs at least one release point");
    }
    if (!(attackWaitingTimeOffset > 0.5f)) {
        report.Fault("attackWaitingTimeOffset", "must be above 0.5 s, or an aim would act on the ball just thrown");
    }
    const SceneObject* canvas = Object().FindChild("NickCanvas");
    if (canvas == nullptr || canvas->ChildCount() == 0 || canvas->Child(0).GetComponent<TextLabel>() == nullptr) {
        report.Fault("", "an opponent needs a child \"NickCanvas\" whose first child has a TextLabel");
    }
}

void AIController::Start() {
    gameManager = ComponentRef<GameManager>(GetScene().FindObjectOfType<GameManager>());
    const int pick = GetEngine().random.Range(0, static_cast<int>(OpponentDB::nicknames.size()));
    Object().FindChild("NickCanvas")->Child(0).GetComponent<TextLabel>()->SetText(
        std::string(OpponentDB::nicknames[static_cast<std::size_t>(pick)]));
    canBallThrown = true;
    initialBallPosition = currentBall->Object().Position();
    animator = ComponentRef<Animator>(Object().GetComponentInChildren<Animator>());
    currentBox = &boxes.at(0);
    throwForce = currentBox->throwForce;
    opponentIndex = currentBall->Object().GetComponent<Ball>()->ownerIndex;
}

void AIController::Update() {
    const GameManager* manager = gameManager.Get();
    if (manager != nullptr && manager->isGameStarted && !manager->isGameFinished) {
        StartRoutine(ControlInput());
        ThrowBall();
        MoveToNextBox();
        SetExplosionStatus();
    }
    FaceNicknameToCamera();
}

void AIController::FaceNicknameToCamera() {
    SceneObject* canvas = Object().FindChild("NickCanvas");
    const GameManager* manager = gameManager.Get();
    const Camera* camera = manager != nullptr ? manager->mainCam.Get() : GetScene().FindObjectOfType<Camera>();
    if (canvas != nullptr && camera != nullptr) {
        canvas->SetRotation(Quat::LookRotation(canvas->Position() - camera->Object().Position()));
    }
}

Routine AIController::ControlInput() {
    if (isInputEntered) {
        co_return;
    }
    isBallThrown = false;
    co_await WaitSeconds{attackWaitingTimeOffset};

    if (Animator* anim = animator.Get()) {
        anim->SetBool("isThrowingFinished", false);
        anim->SetBool("isReady", true);
    }
    isNewBallReady = true;
    if (Rigidbody* ball = currentBall.Get()) {
        ball->Object().SetPosition(ballThrowStartPoint->Position());
        ball->SetUseGravity(false);
    }
    firstPoint = firstPoints[static_cast<std::size_t>(GetEngine().random.Range(0, static_cast<int>(firstPoints.size())))];
    isInputEntered = true;
    co_await WaitSeconds{attackWaitingTimeOffset};

    if (Rigidbody* ball = currentBall.Get()) {
        ball->SetUseGravity(true);
    }
    lastPoint = lastPoints[static_cast<std::size_t>(GetEngine().random.Range(0, static_cast<int>(lastPoints.size())))];
    if (Animator* anim = animator.Get()) {
        anim->SetBool("isThrown", true);
    }
    isBallThrown = true;
    isNewBallReady = false;
    StartRoutine(WaitForIdle());
}

void AIController::ThrowBall() {
    if (!isBallThrown || !canBallThrown) {
        return;
    }
    Vec3 direction;
    if (isSuper) {
        const SceneObject* target = GetScene().FindObject("DebugTarget");
        direction = target != nullptr ? target->Position() : Vec3::Zero();
    } else {
        direction = {lastPoint.x - firstPoint.x, 2.5f * (lastPoint.y - firstPoint.y), lastPoint.y - firstPoint.y};
    }
    if (Rigidbody* ball = currentBall.Get()) {
        ball->AddForce(direction.Normalized() * throwForce);
    }
    StartRoutine(CreateNewBall());
    isBallThrown = false;
    canBallThrown = false;
}

Routine AIController::CreateNewBall() {
    co_await WaitSeconds{1.0};
    canBallThrown = true;
    SceneObject& made = GetScene().Instantiate(ballPrefab, initialBallPosition);
    currentBall = ComponentRef<Rigidbody>(made.GetComponent<Rigidbody>());
    made.GetComponent<Ball>()->ownerIndex = opponentIndex;
}

Routine AIController::WaitForIdle() {
    co_await WaitSeconds{0.5};
    if (!isNewBallReady) {
        if (Animator* anim = animator.Get()) {
            anim->SetBool("isThrowingFinished", true);
            anim->SetBool("isReady", false);
            anim->SetBool("isThrown", false);
        }
    }
    isInputEntered = false;
}

void AIController::SetThrowSpeedForStack() {
    const int k = stackCount;
    stackCount = k + 1;
    if (k >= 0 && k <= 4) {
        throwForce = stackForces.at(static_cast<std::size_t>(k));
    }
}

// Obstacles -----------------------------------------------------------------------------------

void AIController::DecreaseObstacles(SceneObject& obstacle, SceneObject& ball) {
    const Ball* ballComponent = ball.GetComponent<Ball>();
    if (!IsCurrentColumnClearable(*this) || !ColumnContains(currentBox->obstacles, obstacle) || isCollidedWithTNT ||
        isCollidedWithObstacle || (ballComponent != nullptr && ballComponent->isCollected)) {
        return;
    }
    auto& column = currentBox->obstacles;
    const std::size_t a = ColumnIndexOf(column, obstacle);
    column.erase(column.begin() + static_cast<std::ptrdiff_t>(a));
    tntTargetPos = farPoint;
    const float h = obstacle.localScale.y;
    SceneObject& box = *currentBox->box;
    obstacleTargetPos = SinkBox(GetScene(), box, h);
    lockedBox = box;
    DropObstacles(GetScene(), column, a, h, DropX::Local);
    obstacle.Destroy();
    ball.Destroy();
    isCollidedWithObstacle = true;
}

void AIController::TNTExplosion(SceneObject& tnt, SceneObject& ball) {
    const Ball* ballComponent = ball.GetComponent<Ball>();
    if (!IsCurrentColumnClearable(*this) || !ColumnContains(currentBox->obstacles, tnt) || isCollidedWithObstacle ||
        isCollidedWithTNT || (ballComponent != nullptr && ballComponent->isCollected)) {
        return;
    }
    auto& column = currentBox->obstacles;
    const TntBlast blast = TakeTntNeighbours(column, tnt);
    obstacleTargetPos = farPoint;
    SceneObject& box = *currentBox->box;
    tntTargetPos = SinkBox(GetScene(), box, blast.height);
    lockedBox = box;
    // The opponent's ball goes on: it may still drop into the box.
    gameManager->ShowExplosionEffect(tnt.Position());
    tnt.Destroy();
    RemoveBlast(GetScene(), column, tnt, blast, DropX::Local);
    isCollidedWithTNT = true;
}

void AIController::SetExplosionStatus() { ReleaseClearingLock(*this); }

// Progression ---------------------------------------------------------------------------------

void AIController::MoveAhead(SceneObject& other) {
    (void)other;
    ++ballCount;
    if (ballCount != currentBox->capacity) {
        return;
    }
    previousBox = currentBox;
    SceneObject& box = *currentBox->box;
    const Vec3 boxWorld = box.Position();
    gameManager->ShowBoxDestroyEffect(boxWorld);
    gameManager->ShowBoxDestroyEffect(boxWorld + Vec3{0.0f, 2.5f, 0.0f});
    box.Destroy();
    ++currentBoxIndex;
    if (static_cast<std::size_t>(currentBoxIndex) < boxes.size()) {
        currentBox = &boxes[static_cast<std::size_t>(currentBoxIndex)];
        throwForce = currentBox->throwForce;
        const Vec3 own = Object().Position();
        nextBoxThrowPos = {own.x, own.y - 2.5f, currentBox->box->Position().z - 5.0f};
        canBallThrown = false;
        if (Animator* anim = animator.Get()) {
            anim->SetBool("isThrowingFinished", true);
            anim->SetBool("isReady", false);
            anim->SetBool("isThrown", false);
            anim->SetBool("isSwimming", true);
        }
        Object().SetPosition(own - Vec3{0.0f, 2.5f, 0.0f});
        moveToNextBox = true;
    } else {
        isWon = true;
    }
    const SceneObject* ballParent = currentBox->box ? currentBox->box->FindChild("BallParent") : nullptr;
    ballCount = ballParent != nullptr ? static_cast<int>(ballParent->ChildCount()) : 0;
}

void AIController::MoveToNextBox() {
    const float dt = GetScene().DeltaTime();
    SceneObject& self = Object();
    if (moveToNextBox) {
        self.SetPosition(MoveTowards(self.Position(), nextBoxThrowPos, runningSpeed * dt));
        hasReachedToNextBox = true;
        isBallThrowingValidated = false;
    } else if (hasReachedToNextBox) {
        self.SetPosition(MoveTowards(self.Position(), nextBoxThrowPos, climbSpeed * dt));
        if (self.Position() == nextBoxThrowPos) {
            hasReachedToNextBox = false;
        }
    }
    if (self.Position() == nextBoxThrowPos) {
        moveToNextBox = false;
        if (Animator* anim = animator.Get()) {
            anim->SetBool("isSwimming", false);
        }
        if (!isBallThrowingValidated) {
            nextBoxThrowPos += Vec3{0.0f, 2.5f, 0.0f};
            canBallThrown = true;
            isBallThrowingValidated = true;
        }
    }
    if (previousBox != nullptr) {
        const float ownZ = self.localPosition.z;
        for (const ObjectRef& entry : previousBox->obstacles) {
            SceneObject* obstacle = entry.Get();
            if (obstacle != nullptr && !obstacle->IsDestroyed() && obstacle->Position().z < ownZ) {
                obstacle->Destroy();
            }
        }
    }
}

void AIController::RiseStack(SceneObject& other) {
    (void)other;
    ++ballCount;
    SetThrowSpeedForStack();
    SceneObject& block = *currentStackBlock;
    const Vec3 blockWorld = block.Position();
    GetScene().Instantiate(block, blockWorld + Vec3{0.0f, static_cast<float>(ballCount), 0.0f}, block.Parent());
    Object().SetPosition(Object().Position() + Vec3{0.0f, 1.0f, 0.0f});
    if (ballCount >= boxes.at(0).capacity) {
        isWon = true;
    }
}

// Outcome -------------------------------------------------------------------------------------

void AIController::SetVictoryCase() {
    GameManager* manager = gameManager.Get();
    if (manager == nullptr || manager->isGameFinished || !isWon) {
        return;
    }
    if (Animator* anim = animator.Get()) {
        anim->SetBool("isReady", false);
        anim->SetBool("isThrown", false);
        anim->SetBool("isWon", true);
    }
    Object().SetRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
    if (Rigidbody* ball = currentBall.Get()) {
        ball->AddForce({250.0f, 250.0f, 250.0f});
    }
    if (PlayerController* player = GetScene().FindObjectOfType<PlayerController>()) {
        player->SetFailCase();
    }
    for (auto& other : manager->levelController->opponents) {
        if (AIController* opponent = other.Get(); opponent != nullptr && opponent != this) {
            opponent->SetFailCase();
        }
    }
}

void AIController::SetFailCase() {
    if (Animator* anim = animator.Get()) {
        anim->SetBool("isReady", false);
        anim->SetBool("isThrown", false);
        anim->SetBool("isFailed", true);
    }
    Object().SetRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
    if (Rigidbody* ball = currentBall.Get()) {
        ball->AddForce({250.0f, 250.0f, 250.0f});
    }
}

}  // namespace tt
