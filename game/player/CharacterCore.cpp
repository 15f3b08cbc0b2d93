/*
 * Carries a character along its route: it hands out balls, clears the current box's column, and
 * moves on or rises as balls are collected. StartOnRoute has to run first, because it sets the
 * current box and the spawn point that later steps use. A hit goes through DecreaseObstacles or
 * TNTExplosion, which start the box's drop and set a lock that SetExplosionStatus releases on
 * arrival. When a box is full, MoveAhead sets the target and flags that MoveToNextBox then works
 * through frame by frame. RiseStack is the counterpart for water levels, where the character goes
 * up in place.
 */
#include "game/player/CharacterCore.h"

#include "game/balls/Ball.h"
#include "game/levels/GameManager.h"
#include "game/player/CharacterRules.h"
#include "game/presentation/HitEffects.h"
#include "platform/core/Scene.h"
#include "platform/render/scene/Camera.h"
#include "platform/ui/TextLabel.h"

namespace tt {

// The cast lets a subclass override the non-const Route() alone. That override must therefore not
// change the character, since const callers such as DescribeState reach it through here.
const std::vector<Box>& CharacterCore::Route() const { return const_cast<CharacterCore*>(this)->Route(); }

// Compares addresses, not contents, so a copy of a box gives -1. The route's vector must not
// reallocate during the race, or currentBox and previousBox would dangle.
int CharacterCore::IndexInRoute(const Box* box) const {
    const std::vector<Box>& route = Route();
    for (std::size_t i = 0; i < route.size(); ++i) {
        if (&route[i] == box) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CharacterCore::IsPlaying() const {
    const GameManager* manager = gameManager.Get();
    return manager != nullptr && manager->isGameStarted && !manager->isGameFinished;
}

// Start-up --------------------------------------------------------------------------------------

void CharacterCore::StartOnRoute() {
    canBallThrown = true;
    // An empty route throws std::out_of_range here, so the route must be filled before the start.
    currentBox = &Route().at(0);
    throwForce = currentBox->throwForce;
    initialBallPosition = currentBall->Object().Position();
    animator = ComponentRef<Animator>(Object().GetComponentInChildren<Animator>());
}

// Per frame -------------------------------------------------------------------------------------

void CharacterCore::FaceNicknameToCamera() {
    SceneObject* canvas = Object().FindChild("NickCanvas");
    const GameManager* manager = gameManager.Get();
    const Camera* camera = manager != nullptr ? manager->mainCam.Get() : GetScene().FindObjectOfType<Camera>();
    if (canvas != nullptr && camera != nullptr) {
        // Looking along the line from camera to canvas turns the label's forward axis away from
        // the camera.
        canvas->SetRotation(Quat::LookRotation(canvas->Position() - camera->Object().Position()));
    }
}

// Works in two phases around one target. The swim runs until the position equals nextBoxThrowPos;
// the target is then raised by swimDepth, and the following frames climb to it. With a target y of
// -2.5 the raise gives 0, and the climb at 10 units per second takes about 0.25 s.
void CharacterCore::MoveToNextBox() {
    const float dt = GetScene().DeltaTime();
    SceneObject& self = Object();
    if (moveToNextBox) {
        self.SetPosition(MoveTowards(self.Position(), nextBoxThrowPos, SwimSpeed() * dt));
        // Set from the first swimming frame, this selects the climb branch as soon as
        // moveToNextBox goes off.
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
        SetSwimming(false);
        // The position also equals the target after the climb, and on later frames while the
        // character stands there. This flag keeps the raise to one per swim; without it the target
        // would go up by 2.5 again each time. Throwing is possible from the swim's end, before the
        // climb is done.
        if (!isBallThrowingValidated) {
            nextBoxThrowPos += Vec3{0.0f, swimDepth, 0.0f};
            canBallThrown = true;
            isBallThrowingValidated = true;
        }
    }
    if (previousBox != nullptr) {
        const float ownZ = self.localPosition.z;
        for (const ObjectRef& entry : previousBox->obstacles) {
            SceneObject* obstacle = entry.Get();
            // Obstacles left from the cleared box go once the character has passed them in z.
            // Destroyed ones stay in the list, hence the check.
            if (obstacle != nullptr && !obstacle->IsDestroyed() && obstacle->Position().z < ownZ) {
                obstacle->Destroy();
            }
        }
    }
}

void CharacterCore::SetExplosionStatus() {
    // A box cleared before its drop ended never arrives: the lock goes with it.
    if ((isCollidedWithTNT || isCollidedWithObstacle) && !lockedBox) {
        isCollidedWithTNT = false;
        isCollidedWithObstacle = false;
    }
    if (currentBox == nullptr || !currentBox->box) {
        return;
    }
    const Vec3 boxWorld = currentBox->box->Position();
    // The comparison is exact, so the drop has to end on the very position that SinkBox returned.
    // A clearing sets the other kind's target to farPoint, which leaves one target live at a time.
    if (boxWorld == tntTargetPos) {
        isCollidedWithTNT = false;
    }
    if (boxWorld == obstacleTargetPos) {
        isCollidedWithObstacle = false;
    }
}

// The throw cycle -------------------------------------------------------------------------------

void CharacterCore::ReadyBall(bool isStopped) {
    SetAnimation("isThrowingFinished", false);
    SetAnimation("isReady", true);
    // Tells a WaitForIdle still pending from the last throw to leave the new pose alone.
    isNewBallReady = true;
    if (Rigidbody* ball = currentBall.Get()) {
        ball->Object().SetPosition(ballThrowStartPoint->Position());
        if (isStopped) {
            ball->SetVelocity(Vec3::Zero());
        }
        ball->SetUseGravity(false);
    }
}

void CharacterCore::FinishThrow() {
    StartRoutine(CreateNewBall());
    isBallThrown = false;
    canBallThrown = false;
}

// Waits before touching anything, so the false that FinishThrow gives canBallThrown holds for the
// whole reload. The template must carry a Ball component, as it is dereferenced unchecked.
Routine CharacterCore::CreateNewBall() {
    co_await WaitSeconds{ballReloadSeconds};
    SceneObject& made = GetScene().Instantiate(BallTemplate(), initialBallPosition);
    currentBall = ComponentRef<Rigidbody>(made.GetComponent<Rigidbody>());
    Ball& ball = *made.GetComponent<Ball>();
    ball.ownerIndex = OwnerIndex();
    canBallThrown = true;
    OnNewBall(ball);
}

Routine CharacterCore::WaitForIdle() {
    co_await WaitSeconds{throwIdleSeconds};
    if (!isNewBallReady) {
        SetAnimation("isThrowingFinished", true);
        SetAnimation("isReady", false);
        SetAnimation("isThrown", false);
    }
    // Runs even when a ball was readied meanwhile; that case skips just the pose reset.
    OnThrowCycleEnded();
}

// The first five rises take forces 0 to 4 in turn. From the sixth (k = 5) the counter still grows,
// but throwForce keeps its last value. A list shorter than the rises reached, up to five, makes
// at() throw.
void CharacterCore::SetThrowSpeedForStack() {
    const int k = stackCount;
    stackCount = k + 1;
    if (k >= 0 && k <= 4) {
        throwForce = StackForces().at(static_cast<std::size_t>(k));
    }
}

// Obstacle clearing -----------------------------------------------------------------------------

bool CharacterCore::CanClear(const SceneObject& obstacle, const SceneObject& ball) const {
    // Once the last box is cleared the character stays on it, but that column is the previous
    // box's and its box is gone: a stray ball that hits it after the race changes nothing.
    const bool isColumnInPlay = currentBox != nullptr && currentBox != previousBox && currentBox->box;
    const Ball* component = ball.GetComponent<Ball>();
    // While either lock flag is set the box is still dropping, and a second hit would work out its
    // target from a position in mid-drop. A ball already collected cannot clear anything either.
    return isColumnInPlay && ColumnContains(currentBox->obstacles, obstacle) && !isCollidedWithTNT &&
           !isCollidedWithObstacle && !(component != nullptr && component->isCollected);
}

void CharacterCore::DecreaseObstacles(SceneObject& obstacle, SceneObject& ball) {
    if (!CanClear(obstacle, ball)) {
        return;
    }
    auto& column = currentBox->obstacles;
    // The index is taken before the erase, as the obstacle cannot be found in the column
    // afterwards. Erasing entry 2 of 5 moves entries 3 and 4 down, so the index then names the
    // obstacle that followed, or the column's end if there was none.
    const std::size_t a = ColumnIndexOf(column, obstacle);
    column.erase(column.begin() + static_cast<std::ptrdiff_t>(a));
    tntTargetPos = farPoint;
    const float h = obstacle.localScale.y;
    SceneObject& box = *currentBox->box;
    obstacleTargetPos = SinkBox(GetScene(), box, h);
    lockedBox = box;
    DropObstacles(GetScene(), column, a, h, rules.dropX);
    ShowObstacleBreak(GetScene(), obstacle, ball.Position());
    obstacle.Destroy();
    ball.Destroy();
    isCollidedWithObstacle = true;
}

void CharacterCore::TNTExplosion(SceneObject& tnt, SceneObject& ball) {
    if (!CanClear(tnt, ball)) {
        return;
    }
    auto& column = currentBox->obstacles;
    // The neighbours and the height to sink by are gathered while the column is still whole;
    // RemoveBlast takes them out at the end.
    const TntBlast blast = TakeTntNeighbours(column, tnt);
    obstacleTargetPos = farPoint;
    SceneObject& box = *currentBox->box;
    tntTargetPos = SinkBox(GetScene(), box, blast.height);
    lockedBox = box;
    OnTntExploded();
    gameManager->ShowExplosionEffect(tnt.Position());
    tnt.Destroy();
    if (rules.isTntBallUsedUp) {
        ball.Destroy();
    }
    RemoveBlast(GetScene(), column, tnt, blast, rules.dropX);
    isCollidedWithTNT = true;
}

// Progression -----------------------------------------------------------------------------------

void CharacterCore::MoveAhead(SceneObject& other) {
    (void)other;
    ++ballCount;
    OnBallCollected();
    if (ballCount != currentBox->capacity) {
        return;
    }
    // Kept so that MoveToNextBox can remove this box's leftover obstacles. After the last box it
    // equals currentBox, which is how CanClear knows that no column is in play.
    previousBox = currentBox;
    SceneObject& box = *currentBox->box;
    const Vec3 boxWorld = box.Position();
    gameManager->ShowBoxDestroyEffect(boxWorld);
    gameManager->ShowBoxDestroyEffect(boxWorld + Vec3{0.0f, boxEffectRaise, 0.0f});
    box.Destroy();
    ++currentBoxIndex;
    std::vector<Box>& route = Route();
    if (static_cast<std::size_t>(currentBoxIndex) < route.size()) {
        currentBox = &route[static_cast<std::size_t>(currentBoxIndex)];
        throwForce = currentBox->throwForce;
        const Vec3 own = Object().Position();
        // The target shares the character's x and its lowered y, so the swim runs along z alone.
        // From y = 1 with the next box at z = 30, the target is y = -1.5, z = 25.
        nextBoxThrowPos = {own.x, own.y - swimDepth, currentBox->box->Position().z - throwDistanceFromBox};
        canBallThrown = false;
        OnSetOff();
        SetSwimming(true);
        // Drops the character to the target's depth at once, using the position read before
        // OnSetOff.
        Object().SetPosition(own - Vec3{0.0f, swimDepth, 0.0f});
        moveToNextBox = true;
    } else {
        isWon = true;
    }
    // Balls already lying in the new box count towards its capacity: with 2 under BallParent and a
    // capacity of 5, three more fill it. Without a BallParent the count starts at 0.
    const SceneObject* ballParent = currentBox->box ? currentBox->box->FindChild("BallParent") : nullptr;
    ballCount = ballParent != nullptr ? static_cast<int>(ballParent->ChildCount()) : 0;
}

void CharacterCore::RiseStack(SceneObject& other) {
    (void)other;
    ++ballCount;
    OnBallCollected();
    SetThrowSpeedForStack();
    SceneObject& block = *currentStackBlock;
    const Vec3 blockWorld = block.Position();
    // The original block stays the reference, so copies land 1, 2, 3 units above it as ballCount
    // grows, while the character rises by 1 each time to keep pace.
    GetScene().Instantiate(block, blockWorld + Vec3{0.0f, static_cast<float>(ballCount), 0.0f}, block.Parent());
    Object().SetPosition(Object().Position() + Vec3{0.0f, 1.0f, 0.0f});
    // The stack has no box of its own to fill; the first route entry's capacity serves as the
    // height to reach.
    if (ballCount >= Route().at(0).capacity) {
        isWon = true;
    }
}

// The end of the race ---------------------------------------------------------------------------

void CharacterCore::TakeEndPose(const char* flag) {
    SetAnimation("isReady", false);
    SetAnimation("isThrown", false);
    SetAnimation(flag, true);
    Object().SetRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
    // There may be no ball in hand, for example during the reload after a throw; the pose is then
    // taken without one.
    if (Rigidbody* ball = currentBall.Get()) {
        ball->AddForce(endPoseBallForce);
    }
}

void CharacterCore::SetAnimation(const char* flag, bool value) {
    if (Animator* anim = animator.Get()) {
        anim->SetBool(flag, value);
    }
}

void CharacterCore::DescribeState(StateWriter& out) const {
    const SceneObject& self = Object();
    out.Write("position", self.Position());
    out.Write("rotation", self.Rotation().EulerAngles());
    out.Write("isActive", self.IsActiveInHierarchy());
    out.Write("throwForce", throwForce);
    out.Write("currentBoxIndex", currentBoxIndex);
    out.Write("ballCount", ballCount);
    out.Write("canBallThrown", canBallThrown);
    out.Write("isNewBallReady", isNewBallReady);
    out.Write("isBallThrown", isBallThrown);
    out.Write("isWon", isWon);
    out.Write("moveToNextBox", moveToNextBox);
    out.Write("hasReachedToNextBox", hasReachedToNextBox);
    out.Write("stackCount", stackCount);
    out.Write("isCollidedWithObstacle", isCollidedWithObstacle);
    out.Write("obstacleTargetPos", obstacleTargetPos);
    out.Write("isCollidedWithTNT", isCollidedWithTNT);
    out.Write("tntTargetPos", tntTargetPos);
    // Reads -1 until a first box has been cleared.
    out.Write("previousBoxIndex", IndexInRoute(previousBox));
    // The water stack: the blocks that share the current block's name under its parent.
    const SceneObject* block = currentStackBlock.Get();
    const SceneObject* stack = block != nullptr ? block->Parent() : nullptr;
    int blocks = 0;
    if (stack != nullptr) {
        for (const auto& child : stack->Children()) {
            blocks += child->name == block->name && !child->IsDestroyed() ? 1 : 0;
        }
    }
    out.Write("stackBlocks", blocks);
    const SceneObject* canvas = self.FindChild("NickCanvas");
    const TextLabel* label =
        canvas != nullptr && canvas->ChildCount() > 0 ? canvas->Child(0).GetComponent<TextLabel>() : nullptr;
    out.Write("nickname", label != nullptr ? label->text : std::string());
    out.BeginObject("animation");
    if (const Animator* flags = animator.Get()) {
        flags->DescribeState(out);
    }
    out.End();
    out.BeginList("stackBlockPositions");
    // A stack exists only if the block does, so block needs no check of its own inside. Without a
    // stack the list is still written, but empty.
    if (stack != nullptr) {
        for (const auto& child : stack->Children()) {
            if (child->name == block->name && !child->IsDestroyed()) {
                out.Write("", child->Position());
            }
        }
    }
    out.End();
}

}  // namespace tt
