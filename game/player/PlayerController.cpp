/*
 * Turns pointer input into throws and drives the player's side of a race, on top of the shared
 * character core. Each frame while playing, input handling leaves its result in the flags
 * isNewBallReady and isBallThrown and in the points firstPoint and lastPoint, which the throw step
 * then turns into a force. InitPlayer has to run first, because the frame work and most of the
 * overrides read gameManager and playerParent without checking them. The overrides hand the core
 * the player's route, speeds and ball template, and add sound and haptics to its events. Either
 * outcome ends the race through the shared isGameFinished flag, so the first one reached stands.
 */
#include "game/player/PlayerController.h"

#include <cmath>

#include "game/audio/AudioManager.h"
#include "game/audio/Vibrations.h"
#include "game/balls/Ball.h"
#include "game/levels/GameManager.h"
#include "game/levels/PlayerParent.h"
#include "game/player/CharacterRules.h"
#include "game/player/PlayerThrow.h"
#include "game/score/Score.h"
#include "game/screens/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/TextLabel.h"

namespace tt {

namespace {

// A scene without an AudioManager simply stays silent; the manager is looked up on each call, so
// no reference is kept across scenes.
void PlaySound(const Scene& scene, const char* sound) {
    if (AudioManager* audio = AudioManager::Find(scene)) {
        audio->Play(sound);
    }
}

void StopMusic(const Scene& scene) {
    if (AudioManager* audio = AudioManager::Find(scene)) {
        audio->StopMusic();
    }
}

/// The race's end: its jingle, with the screens' theme coming in under it.
void PlayJingle(const Scene& scene, const char* jingle) {
    if (AudioManager* audio = AudioManager::Find(scene)) {
        audio->Play(jingle);
        audio->PlayMusic("ScreenTheme");
    }
}

// Null when the scene has no Vibrations, so callers test the result before using it.
Vibrations* FindVibrations(const Scene& scene) { return scene.FindObjectOfType<Vibrations>(); }

// Solid is the opposite of trigger: a trigger collider reports overlaps but does not push or
// block. A ball without a collider is left as it is.
void SetBallSolid(Rigidbody& ball, bool isSolid) {
    if (auto* collider = ball.Object().GetComponent<Collider>()) {
        collider->SetTrigger(!isSolid);
    }
}

}  // namespace

void PlayerController::DescribeFields(FieldVisitor& visitor) { visitor.Field("ballThrowStartPoint", ballThrowStartPoint); }

// These checks cover what later code dereferences directly: the start point in the aiming preview,
// the label in SetNickname, and the parent's PlayerParent in InitPlayer.
void PlayerController::ValidateContent(ContentFaultReport& report) const {
    if (!ballThrowStartPoint) {
        report.Fault("ballThrowStartPoint", "the character needs its throw start point");
    }
    const SceneObject* canvas = Object().FindChild("NickCanvas");
    // The tests run left to right, so Child(0) is only reached once the canvas is known to exist
    // and to have a child.
    if (canvas == nullptr || canvas->ChildCount() == 0 || canvas->Child(0).GetComponent<TextLabel>() == nullptr) {
        report.Fault("", "the character needs a child \"NickCanvas\" whose first child has a TextLabel");
    }
    if (Object().Parent() == nullptr || Object().Parent()->GetComponent<PlayerParent>() == nullptr) {
        report.Fault("", "a player character must be a child of the object with the PlayerParent");
    }
}

// Both references are set before StartOnRoute, since Route and the other overrides the core can
// call read through them.
void PlayerController::InitPlayer() {
    gameManager = ComponentRef<GameManager>(GetScene().FindObjectOfType<GameManager>());
    playerParent = ComponentRef<PlayerParent>(Object().Parent()->GetComponent<PlayerParent>());
    playerParent->camFollower = gameManager->defaultFollower;
    currentStackBlock = playerParent->currentStackBlock;
    currentBall = playerParent->currentBall;
    StartOnRoute();
}

// Input comes before ThrowBall so that a release is thrown in the same frame. The nickname is
// turned outside the test, so it keeps facing the camera when play has stopped.
void PlayerController::Update() {
    if (IsPlaying()) {
        ControlInput();
        ThrowBall();
        FollowPlayerWithCam();
        MoveToNextBox();
        SetExplosionStatus();
        gameManager->levelController->RiseOcean(gameManager->ocean.Get());
    }
    FaceNicknameToCamera();
}

void PlayerController::ControlInput() {
    const PointerState& pointer = GetEngine().pointer;
    const LevelController& level = *gameManager->levelController;
    Rigidbody* ball = currentBall.Get();

    if (pointer.isPressedThisFrame && canBallThrown) {
        ReadyBall(true);
        firstPoint = pointer.position;
    } else if (pointer.isPressedThisFrame) {
        SignEmptyPress();
    }

    if (pointer.isHeld) {
        // Only the ball this press readied touches nothing while held: a finger held through
        // the reload would otherwise turn the next ball into a trigger that falls through its
        // stand.
        if (ball != nullptr && canBallThrown && !isBallThrown && isNewBallReady) {
            SetBallSolid(*ball, false);
        }
        // The preview uses the same force function as the real throw, fed with the drag so far, so
        // it shows the throw that letting go at this point would give.
        if (level.hasProjectory && canBallThrown && isNewBallReady && ball != nullptr) {
            if (DrawTrajectory* trajectory = DrawTrajectory::instance.Get()) {
                trajectory->DrawFlight(ThrowForceFor(pointer.position - firstPoint), *ball, ballThrowStartPoint->Position(),
                                       LandingBlocks());
            }
        }
    }

    if (pointer.isReleasedThisFrame) {
        // A release counts only if a press readied a ball; one that follows an empty press throws
        // nothing.
        if (isNewBallReady) {
            if (ball != nullptr) {
                // Gravity and solidity come back before ThrowBall adds the force later in this
                // frame, so the ball flies and collides as a normal body.
                ball->SetUseGravity(true);
                SetBallSolid(*ball, true);
            }
            // Kept for ThrowBall, which measures the drag as lastPoint minus firstPoint.
            lastPoint = pointer.position;
            SetAnimation("isThrown", true);
            StartRoutine(WaitForIdle());
            isBallThrown = true;
            isNewBallReady = false;
        }
        // Done on any release, even when nothing was readied, so no aiming line outlives the
        // press.
        if (level.hasProjectory) {
            if (DrawTrajectory* trajectory = DrawTrajectory::instance.Get()) {
                trajectory->HideLine();
            }
        }
    }
}

// Needs both a recorded release and permission to throw. If the ball is gone, the force is skipped
// but the feedback and FinishThrow still run, so the throw cycle goes on.
void PlayerController::ThrowBall() {
    if (!isBallThrown || !canBallThrown) {
        return;
    }
    if (Vibrations* vibrations = FindVibrations(GetScene())) {
        vibrations->ShakePhoneLightImpact();
    }
    PlaySound(GetScene(), "Throw");
    if (Rigidbody* ball = currentBall.Get()) {
        ball->AddForce(ThrowForceFor(lastPoint - firstPoint));
        if (Ball* component = ball->Object().GetComponent<Ball>()) {
            component->isThrown = true;
        }
    }
    FinishThrow();
}

// With the lift of 2.85, a drag of (0, 100) gives (0, 285, 100), normalised to about (0, 0.94,
// 0.33) and then scaled by throwForce. Twice the drag gives the same force, except on Type_3
// levels, where the vector keeps its length.
Vec3 PlayerController::ThrowForceFor(Vec3 drag) const {
    return PlayerThrowVector(drag, gameManager->levelController->levelType) * throwForce;
}

std::vector<DrawTrajectory::Block> PlayerController::LandingBlocks() const {
    std::vector<DrawTrajectory::Block> blocks;
    // Solid parts are unrotated blocks whose scale is their size (what levels are made of).
    const auto addSolids = [&](const SceneObject& object, const auto& self) -> void {
        // An inactive object hides its whole subtree, whereas a trigger below is skipped alone and
        // its children are still visited.
        if (!object.IsActiveSelf()) {
            return;
        }
        if (const Collider* collider = object.GetComponent<Collider>(); collider != nullptr && !collider->IsTrigger()) {
            const Vec3 half = object.LossyScale().Scaled(collider->size) * 0.5f;
            // A mirrored object has a negative scale, which would swap the block's corners. Scale
            // x of -2 with size 1 gives half -1 and extent 1, so at x = 5 the block runs from 4 to
            // 6.
            const Vec3 extent{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
            blocks.push_back({object.Position() - extent, object.Position() + extent});
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            // A lambda cannot name itself, so it is passed along as its own argument to recurse.
            self(object.Child(i), self);
        }
    };
    if (currentBox != nullptr) {
        if (const SceneObject* box = currentBox->box.Get()) {
            addSolids(*box, addSolids);
        }
        for (const ObjectRef& obstacle : currentBox->obstacles) {
            if (const SceneObject* object = obstacle.Get()) {
                addSolids(*object, addSolids);
            }
        }
    }
    const SceneObject& level = gameManager->levelController->Object();
    for (std::size_t i = 0; i < level.ChildCount(); ++i) {
        // Only direct children of the level are tested for the tag; solids below a tagged one are
        // then gathered by the recursion.
        if (level.Child(i).tag == "Ground") {
            addSolids(level.Child(i), addSolids);
        }
    }
    return blocks;
}

void PlayerController::SignEmptyPress() {
    if (Vibrations* vibrations = FindVibrations(GetScene())) {
        vibrations->ShakePhoneSelectionImpact();
    }
    PlaySound(GetScene(), "NotReady");
    gameManager->ShowEmptyPressEffect(initialBallPosition);
}

// Only z follows the player: with the player at z 12 and a camera offset of -8 the follower goes
// to z 4. Its x is pinned to 0 and its height is kept.
void PlayerController::FollowPlayerWithCam() {
    SceneObject& follower = *playerParent->camFollower;
    const Vec3 own = follower.Position();
    follower.SetPosition({0.0f, own.y, Object().Position().z + gameManager->levelController->cameraPosition.z});
}

void PlayerController::SetNickname(const std::string& nickName) {
    Object().FindChild("NickCanvas")->Child(0).GetComponent<TextLabel>()->SetText(nickName);
}

// What the player does differently ------------------------------------------------------------

std::vector<Box>& PlayerController::Route() {
    // Stands in while there is no PlayerParent, so callers always get a valid reference. It is one
    // shared list, so it must stay empty.
    static std::vector<Box> none;
    PlayerParent* parent = playerParent.Get();
    return parent != nullptr ? parent->boxes : none;
}

float PlayerController::SwimSpeed() const { return playerParent->runningSpeed; }

const std::vector<float>& PlayerController::StackForces() const { return playerParent->stackForces; }

const TemplateRef& PlayerController::BallTemplate() const { return gameManager->levelController->currentBallPrefab; }

// The flag is a copy for DescribeState; the core does the actual switch.
void PlayerController::SetSwimming(bool isOn) {
    CharacterCore::SetSwimming(isOn);
    isSwimming = isOn;
}

void PlayerController::OnSetOff() {
    PlaySound(GetScene(), "BoxCleared");
    PlaySound(GetScene(), "Splash");
}

void PlayerController::OnTntExploded() {
    PlaySound(GetScene(), "TNT_Sound");
    if (Vibrations* vibrations = FindVibrations(GetScene())) {
        vibrations->ShakePhoneMediumImpact();
    }
}

void PlayerController::OnNewBall(Ball& ball) {
    // Recorded when the ball appears, so the list also holds a ball still waiting to be thrown.
    allThrownBalls.emplace_back(&ball);
    // The new ball pops into reach with a sound, so a person sees and hears it is there.
    PlaySound(GetScene(), "BallReady");
    gameManager->ShowBallReadyEffect(ball.Object().Position());
}

// Outcome -------------------------------------------------------------------------------------

void PlayerController::SetVictoryCase() {
    GameManager& manager = *gameManager;
    // Calling this again, or after a defeat, does nothing, and it also waits for isWon.
    if (manager.isGameFinished || !isWon) {
        return;
    }
    Scene& scene = GetScene();
    StopMusic(scene);
    if (Vibrations* vibrations = FindVibrations(scene)) {
        vibrations->ShakePhoneSuccess();
    }
    PlayJingle(scene, "Victory");
    manager.isPlayerWon = true;
    // The same number OwnerIndex returns for the player.
    manager.winnerIndex = 0;
    if (Score* score = scene.FindObjectOfType<Score>()) {
        score->SetLevelCount();
    }
    if (UIManager* ui = scene.FindObjectOfType<UIManager>()) {
        ui->OpenWonScreen();
    }
    manager.levelController->FailCaseForAllOpponents();
    TakeEndPose("isWon");
    manager.ShowConfetti(Object().Position() + Vec3{0.0f, confettiRaise, 0.0f});
    manager.isGameFinished = true;
}

void PlayerController::SetFailCase() {
    GameManager& manager = *gameManager;
    // Guards against a defeat after a victory as well as a second defeat. Unlike the victory, it
    // leaves winnerIndex untouched.
    if (manager.isGameFinished) {
        return;
    }
    Scene& scene = GetScene();
    StopMusic(scene);
    if (Vibrations* vibrations = FindVibrations(scene)) {
        vibrations->ShakePhoneFailure();
    }
    PlayJingle(scene, "Defeat");
    manager.isPlayerFailed = true;
    if (UIManager* ui = scene.FindObjectOfType<UIManager>()) {
        ui->OpenFailScreen();
    }
    TakeEndPose("isFailed");
    manager.isGameFinished = true;
}

void PlayerController::DescribeState(StateWriter& out) const {
    CharacterCore::DescribeState(out);
    out.Write("comboCount", comboCount);
    out.Write("isSwimming", isSwimming);
    // The selected character is the active one among its siblings.
    int characterIndex = -1;
    if (const SceneObject* parent = Object().Parent()) {
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            // Siblings are matched by address, not by name, and inactive ones count too. Without a
            // parent the index stays -1.
            if (&parent->Child(i) == &Object()) {
                characterIndex = static_cast<int>(i);
            }
        }
    }
    out.Write("characterIndex", characterIndex);
}

}  // namespace tt
