/*
 * Plays an opponent without input from a person. ControlInput waits, picks a press point, waits
 * again, picks a release point and raises isBallThrown; ThrowBall, called from Update, turns the
 * two points into a force on the current ball. The route, the explosion state and the nickname's
 * facing are advanced from Update as well. When this opponent wins, SetVictoryCase records it as
 * the winner and sends the player and the other opponents into their fail case.
 */
#include "game/opponents/AIController.h"

#include <string>

#include "game/audio/AudioManager.h"
#include "game/balls/Ball.h"
#include "game/levels/GameManager.h"
#include "game/player/CharacterRules.h"
#include "game/player/PlayerController.h"
#include "game/screens/OpponentDB.h"
#include "platform/core/Engine.h"
#include "platform/ui/TextLabel.h"

namespace tt {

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
    ValidateBallTemplate(ballPrefab, "ballPrefab", report);
    if (!ballThrowStartPoint) {
        report.Fault("ballThrowStartPoint", "an opponent needs a throw start point");
    }
    if (firstPoints.empty()) {
        report.Fault("firstPoints", "an opponent needs at least one press point");
    }
    if (lastPoints.empty()) {
        report.Fault("lastPoints", "an opponent needs at least one release point");
    }
    // Negated so that NaN is refused along with values up to 0.5.
    if (!(attackWaitingTimeOffset > 0.5f)) {
        report.Fault("attackWaitingTimeOffset", "must be above 0.5 s, or an aim would act on the ball just thrown");
    }
    const SceneObject* canvas = Object().FindChild("NickCanvas");
    // Follows the same chain that Start walks unchecked to set the nickname; the child count must
    // be tested before Child(0) is asked for.
    if (canvas == nullptr || canvas->ChildCount() == 0 || canvas->Child(0).GetComponent<TextLabel>() == nullptr) {
        report.Fault("", "an opponent needs a child \"NickCanvas\" whose first child has a TextLabel");
    }
}

void AIController::Start() {
    gameManager = ComponentRef<GameManager>(GetScene().FindObjectOfType<GameManager>());
    // The result is used directly as an index, so this relies on Range leaving out its upper
    // bound. The press and release points are picked in the same way.
    const int pick = GetEngine().random.Range(0, static_cast<int>(OpponentDB::nicknames.size()));
    Object()
        .FindChild("NickCanvas")
        ->Child(0)
        .GetComponent<TextLabel>()
        ->SetText(std::string(OpponentDB::nicknames[static_cast<std::size_t>(pick)]));
    StartOnRoute();
    // The index comes from the first ball's owner, not from a search of the level's list of
    // opponents.
    opponentIndex = currentBall->Object().GetComponent<Ball>()->ownerIndex;
}

void AIController::Update() {
    // Throwing and moving stop when play does, but the nickname keeps turning to the camera.
    if (IsPlaying()) {
        StartRoutine(ControlInput());
        ThrowBall();
        MoveToNextBox();
        SetExplosionStatus();
    }
    FaceNicknameToCamera();
}

// The wait is served twice: with an offset of 1 s the press point is picked after 1 s and the
// release point after 2 s. The flag is tested on entry only, so a routine already past the test
// runs to its end whatever happens to the flag.
Routine AIController::ControlInput() {
    if (isInputEntered) {
        co_return;
    }
    isBallThrown = false;
    co_await WaitSeconds{attackWaitingTimeOffset};

    ReadyBall(false);
    firstPoint = firstPoints[static_cast<std::size_t>(GetEngine().random.Range(0, static_cast<int>(firstPoints.size())))];
    isInputEntered = true;
    co_await WaitSeconds{attackWaitingTimeOffset};

    // The ball is looked up again because it may have gone during the wait.
    if (Rigidbody* ball = currentBall.Get()) {
        ball->SetUseGravity(true);
    }
    lastPoint = lastPoints[static_cast<std::size_t>(GetEngine().random.Range(0, static_cast<int>(lastPoints.size())))];
    SetAnimation("isThrown", true);
    // No force is applied here; this flag lets a ThrowBall call from Update do so, once
    // canBallThrown also allows it.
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
        // The vertical part of the drag feeds both height and depth. From (100, 200) to (130, 600)
        // the direction is 30 in x, 400 in z and aimLift times 400 in y.
        direction = {lastPoint.x - firstPoint.x, aimLift * (lastPoint.y - firstPoint.y), lastPoint.y - firstPoint.y};
    }
    if (Rigidbody* ball = currentBall.Get()) {
        // Normalising drops the length of the drag: (30, 400) and (60, 800) throw alike, and
        // throwForce alone sets the strength.
        ball->AddForce(direction.Normalized() * throwForce);
        if (AudioManager* audio = AudioManager::Find(GetScene())) {
            audio->PlayAt("OpponentThrow", ball->Object().Position());
        }
    }
    // Runs even when the ball is gone, so the throw is closed either way.
    FinishThrow();
}

void AIController::OnTntExploded() {
    if (AudioManager* audio = AudioManager::Find(GetScene())) {
        audio->PlayAt("OpponentTNT", Object().Position());
    }
}

void AIController::OnSetOff() {
    SetAnimation("isThrowingFinished", true);
    SetAnimation("isReady", false);
    SetAnimation("isThrown", false);
}

// Does nothing until isWon is set, or once the game is finished, so a late arrival cannot replace
// the recorded winner.
void AIController::SetVictoryCase() {
    GameManager* manager = gameManager.Get();
    if (manager == nullptr || manager->isGameFinished || !isWon) {
        return;
    }
    const auto& opponents = manager->levelController->opponents;
    for (std::size_t k = 0; k < opponents.size(); ++k) {
        if (opponents[k].Get() == this) {
            // Shifted by one because 0 means the player: the opponent in slot 0 is recorded as 1.
            // An opponent not in the list leaves winnerIndex unchanged.
            manager->winnerIndex = static_cast<int>(k) + 1;
        }
    }
    TakeEndPose("isWon");
    if (PlayerController* player = GetScene().FindObjectOfType<PlayerController>()) {
        player->SetFailCase();
    }
    // Loops here instead of calling FailCaseForAllOpponents, which would put the winner into its
    // fail case too.
    for (auto& other : manager->levelController->opponents) {
        if (AIController* opponent = other.Get(); opponent != nullptr && opponent != this) {
            opponent->SetFailCase();
        }
    }
}

void AIController::DescribeState(StateWriter& out) const {
    CharacterCore::DescribeState(out);
    out.Write("opponentIndex", opponentIndex);
    out.Write("isInputEntered", isInputEntered);
    out.Write("isSuper", isSuper);
}

}  // namespace tt
