#include "game/player/PlayerController.h"

#include "game/audio/AudioManager.h"
#include "game/audio/Vibrations.h"
#include "game/balls/Ball.h"
#include "game/levels/GameManager.h"
#include "game/levels/ObstacleColumn.h"
#include "game/levels/PlayerParent.h"
#include "game/player/DrawTrajectory.h"
#include "game/score/Score.h"
#include "game/screens/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/scene/Camera.h"
#include "platform/ui/TextLabel.h"

namespace tt {

namespace {

constexpr float climbSpeed = 10.0f;

void PlaySound(const Scene& scene, const char* sound) {
    if (AudioManager* audio = AudioManager::Find(scene)) {
        audio->Play(sound);
    }
}

void StopSound(const Scene& scene, const char* sound) {
    if (AudioManager* audio = AudioManager::Find(scene)) {
        audio->Stop(sound);
    }
}

Vibrations* FindVibrations(const Scene& scene) { return scene.FindObjectOfType<Vibrations>(); }

void SetBallSolid(Rigidbody& ball, bool isSolid) {
    if (auto* collider = ball.Object().GetComponent<Collider>()) {
        collider->SetTrigger(!isSolid);
    }
}

}  // namespace

void PlayerController::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("ballThrowStartPoint", ballThrowStartPoint);
}

void PlayerController::ValidateContent(ContentFaultReport& report) const {
    if (!ballThrowStartPoint) {
        report.Fault("ballThrowStartPoint", "the character needs its throw start point");
    }
    const SceneObject* canvas = Object().FindChild("NickCanvas");
    if (canvas == nullptr || canvas->ChildCount() == 0 || canvas->Child(0).GetComponent<TextLabel>() == nullptr) {
        report.Fault("", "the character needs a child \"NickCanvas\" whose first child has a TextLabel");
    }
    if (Object().Parent() == nullptr || Object().Parent()->GetComponent<PlayerParent>() == nullptr) {
        report.Fault("", "a player character must be a child of the object with the PlayerParent");
    }
}

void PlayerController::InitPlayer() {
    gameManager = ComponentRef<GameManager>(GetScene().FindObjectOfType<GameManager>());
    canBallThrown = true;
    playerParent = ComponentRef<PlayerParent>(Object().Parent()->GetComponent<PlayerParent>());
    playerParent->camFollower = gameManager->defaultFollower;
    currentBox = &playerParent->boxes.at(0);
    throwForce = currentBox->throwForce;
    currentStackBlock = playerParent->currentStackBlock;
    currentBall = playerParent->currentBall;
    initialBallPosition = currentBall->Object().Position();
    animator = ComponentRef<Animator>(Object().GetComponentInChildren<Animator>());
}

void PlayerController::Update() {
    GameManager* manager = gameManager.Get();
    if (manager != nullptr && manager->isGameStarted && !manager->isGameFinished) {
        ControlInput();
        ThrowBall();
        FollowPlayerWithCam();
        MoveToNextBox();
        SetExplosionStatus();
        manager->levelController->RiseOcean(manager->ocean.Get());
    }
    FaceNicknameToCamera();
}

void PlayerController::FaceNicknameToCamera() {
    SceneObject* canvas = Object().FindChild("NickCanvas");
    const Camera* camera = gameManager ? gameManager->mainCam.Get() : GetScene().FindObjectOfType<Camera>();
    if (canvas == nullptr || camera == nullptr) {
        return;
    }
    canvas->SetRotation(Quat::LookRotation(canvas->Position() - camera->Object().Position()));
}

void PlayerController::ControlInput() {
    const PointerState& pointer = GetEngine().pointer;
    const LevelController& level = *gameManager->levelController;
    Rigidbody* ball = currentBall.Get();

    if (pointer.isPressedThisFrame && canBallThrown) {
        if (Animator* anim = animator.Get()) {
            anim->SetBool("isThrowingFinished", false);
            anim->SetBool("isReady", true);
        }
        isNewBallReady = true;
        if (ball != nullptr) {
            ball->Object().SetPosition(ballThrowStartPoint->Position());
            ball->SetVelocity(Vec3::Zero());
            ball->SetUseGravity(false);
        }
        firstPoint = pointer.position;
    }

    if (pointer.isHeld) {
        if (ball != nullptr && canBallThrown && !isBallThrown) {
            SetBallSolid(*ball, false);  // the held ball touches nothing
        }
        if (level.hasProjectory && canBallThrown && isNewBallReady && ball != nullptr) {
            const Vec3 p = pointer.position;
            const Vec3 force{p.x - firstPoint.x, 2.5f * (p.y - firstPoint.y), p.y - firstPoint.y};
            if (DrawTrajectory* trajectory = DrawTrajectory::instance.Get()) {
                trajectory->DrawProjectory(force, *ball, ballThrowStartPoint->Position());
            }
        }
    }

    if (pointer.isReleasedThisFrame) {
        if (isNewBallReady) {
            if (ball != nullptr) {
                ball->SetUseGravity(true);
                SetBallSolid(*ball, true);
            }
            lastPoint = pointer.position;
            if (Animator* anim = animator.Get()) {
                anim->SetBool("isThrown", true);
            }
            StartRoutine(WaitForIdle());
            isBallThrown = true;
            isNewBallReady = false;
        }
        if (level.hasProjectory) {
            if (DrawTrajectory* trajectory = DrawTrajectory::instance.Get()) {
                trajectory->HideLine();
            }
        }
    }
}

void PlayerController::ThrowBall() {
    if (!isBallThrown || !canBallThrown) {
        return;
    }
    if (Vibrations* vibrations = FindVibrations(GetScene())) {
        vibrations->ShakePhoneLightImpact();
    }
    PlaySound(GetScene(), "Throw");
    const Vec3 d = lastPoint - firstPoint;
    Vec3 v{d.x, 2.85f * d.y, d.y};
    if (gameManager->levelController->levelType != LevelType::Type_3) {
        v = v.Normalized();
    }
    if (Rigidbody* ball = currentBall.Get()) {
        ball->AddForce(v * throwForce);
        if (Ball* component = ball->Object().GetComponent<Ball>()) {
            component->isThrown = true;
        }
    }
    StartRoutine(CreateNewBall());
    isBallThrown = false;
    canBallThrown = false;
}

Routine PlayerController::CreateNewBall() {
    co_await WaitSeconds{1.0};
    SceneObject& made = GetScene().Instantiate(gameManager->levelController->currentBallPrefab, initialBallPosition);
    currentBall = ComponentRef<Rigidbody>(made.GetComponent<Rigidbody>());
    Ball* ball = made.GetComponent<Ball>();
    ball->ownerIndex = 0;
    canBallThrown = true;
    allThrownBalls.emplace_back(ball);
}

Routine PlayerController::WaitForIdle() {
    co_await WaitSeconds{0.5};
    if (isNewBallReady) {
        co_return;
    }
    if (Animator* anim = animator.Get()) {
        anim->SetBool("isThrowingFinished", true);
        anim->SetBool("isReady", false);
        anim->SetBool("isThrown", false);
    }
}

void PlayerController::SetThrowSpeedForStack() {
    const int k = stackCount;
    stackCount = k + 1;
    if (k >= 0 && k <= 4) {
        throwForce = playerParent->stackForces.at(static_cast<std::size_t>(k));
    }
}

void PlayerController::FollowPlayerWithCam() {
    SceneObject& follower = *playerParent->camFollower;
    const Vec3 own = follower.Position();
    follower.SetPosition({0.0f, own.y, Object().Position().z + gameManager->levelController->cameraPosition.z});
}

void PlayerController::SetNickname(const std::string& nickName) {
    Object().FindChild("NickCanvas")->Child(0).GetComponent<TextLabel>()->SetText(nickName);
}

// Obstacle clearing ---------------------------------------------------------------------------

namespace {

bool IsBallCollected(const SceneObject& ball) {
    const Ball* component = ball.GetComponent<Ball>();
    return component != nullptr && component->isCollected;
}

}  // namespace

void PlayerController::DecreaseObstacles(SceneObject& obstacle, SceneObject& ball) {
    if (!IsCurrentColumnClearable(*this) || !ColumnContains(currentBox->obstacles, obstacle) || isCollidedWithTNT ||
        isCollidedWithObstacle || IsBallCollected(ball)) {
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
    DropObstacles(GetScene(), column, a, h, DropX::World);
    obstacle.Destroy();
    ball.Destroy();
    isCollidedWithObstacle = true;
}

void PlayerController::TNTExplosion(SceneObject& tnt, SceneObject& ball) {
    if (!IsCurrentColumnClearable(*this) || !ColumnContains(currentBox->obstacles, tnt) || isCollidedWithObstacle ||
        isCollidedWithTNT || IsBallCollected(ball)) {
        return;
    }
    auto& column = currentBox->obstacles;
    const TntBlast blast = TakeTntNeighbours(column, tnt);
    obstacleTargetPos = farPoint;
    SceneObject& box = *currentBox->box;
    tntTargetPos = SinkBox(GetScene(), box, blast.height);
    lockedBox = box;
    PlaySound(GetScene(), "TNT_Sound");
    if (Vibrations* vibrations = FindVibrations(GetScene())) {
        vibrations->ShakePhoneMediumImpact();
    }
    gameManager->ShowExplosionEffect(tnt.Position());
    tnt.Destroy();
    ball.Destroy();
    RemoveBlast(GetScene(), column, tnt, blast, DropX::World);
    isCollidedWithTNT = true;
}

void PlayerController::SetExplosionStatus() { ReleaseClearingLock(*this); }

// Progression ---------------------------------------------------------------------------------

void PlayerController::MoveAhead(SceneObject& other) {
    (void)other;
    ++ballCount;
    ++comboCount;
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
    auto& route = playerParent->boxes;
    if (static_cast<std::size_t>(currentBoxIndex) < route.size()) {
        currentBox = &route[static_cast<std::size_t>(currentBoxIndex)];
        throwForce = currentBox->throwForce;
        const Vec3 own = Object().Position();
        nextBoxThrowPos = {own.x, own.y - 2.5f, currentBox->box->Position().z - 5.0f};
        canBallThrown = false;
        if (Animator* anim = animator.Get()) {
            anim->SetBool("isSwimming", true);
        }
        isSwimming = true;
        Object().SetPosition(own - Vec3{0.0f, 2.5f, 0.0f});
        moveToNextBox = true;
    } else {
        isWon = true;
    }
    const SceneObject* ballParent = currentBox->box ? currentBox->box->FindChild("BallParent") : nullptr;
    ballCount = ballParent != nullptr ? static_cast<int>(ballParent->ChildCount()) : 0;
}

void PlayerController::MoveToNextBox() {
    const float dt = GetScene().DeltaTime();
    SceneObject& self = Object();
    if (moveToNextBox) {
        self.SetPosition(MoveTowards(self.Position(), nextBoxThrowPos, playerParent->runningSpeed * dt));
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
        isSwimming = false;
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

void PlayerController::RiseStack(SceneObject& other) {
    (void)other;
    ++ballCount;
    ++comboCount;
    SetThrowSpeedForStack();
    SceneObject& block = *currentStackBlock;
    const Vec3 blockWorld = block.Position();
    GetScene().Instantiate(block, blockWorld + Vec3{0.0f, static_cast<float>(ballCount), 0.0f}, block.Parent());
    Object().SetPosition(Object().Position() + Vec3{0.0f, 1.0f, 0.0f});
    if (ballCount >= playerParent->boxes.at(0).capacity) {
        isWon = true;
    }
}

// Outcome -------------------------------------------------------------------------------------

void PlayerController::SetVictoryCase() {
    GameManager& manager = *gameManager;
    if (manager.isGameFinished || !isWon) {
        return;
    }
    Scene& scene = GetScene();
    StopSound(scene, "WaterTheme");
    if (Vibrations* vibrations = FindVibrations(scene)) {
        vibrations->ShakePhoneSuccess();
    }
    PlaySound(scene, "Victory");
    manager.isPlayerWon = true;
    if (Score* score = scene.FindObjectOfType<Score>()) {
        score->SetLevelCount();
    }
    if (UIManager* ui = scene.FindObjectOfType<UIManager>()) {
        ui->OpenWonScreen();
    }
    manager.levelController->FailCaseForAllOpponents();
    if (Animator* anim = animator.Get()) {
        anim->SetBool("isReady", false);
        anim->SetBool("isThrown", false);
        anim->SetBool("isWon", true);
    }
    Object().SetRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
    if (Rigidbody* ball = currentBall.Get()) {
        ball->AddForce({250.0f, 250.0f, 250.0f});
    }
    manager.ShowConfetti(Object().Position() + Vec3{0.0f, 3.5f, 0.0f});
    manager.isGameFinished = true;
}

void PlayerController::SetFailCase() {
    GameManager& manager = *gameManager;
    if (manager.isGameFinished) {
        return;
    }
    Scene& scene = GetScene();
    StopSound(scene, "WaterTheme");
    if (Vibrations* vibrations = FindVibrations(scene)) {
        vibrations->ShakePhoneFailure();
    }
    PlaySound(scene, "Defeat");
    manager.isPlayerFailed = true;
    if (UIManager* ui = scene.FindObjectOfType<UIManager>()) {
        ui->OpenFailScreen();
    }
    if (Animator* anim = animator.Get()) {
        anim->SetBool("isReady", false);
        anim->SetBool("isThrown", false);
        anim->SetBool("isFailed", true);
    }
    Object().SetRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
    if (Rigidbody* ball = currentBall.Get()) {
        ball->AddForce({250.0f, 250.0f, 250.0f});
    }
    manager.isGameFinished = true;
}

}  // namespace tt
