#include "game/opponents/AIController.h"

#include <string>

#include "platform/core/SceneObject.h"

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
    }
    if (!ballThrowStartPoint) {
        report.Fault("ballThrowStartPoint", "an opponent needs a throw start point");
    }
    if (firstPoints.empty() || lastPoints.empty()) {
        report.Fault(firstPoints.empty() ? "firstPoints" : "lastPoints", "an opponent needs at least one aim point");
    }
}

// The opponent's own race joins with its throw cycle; until then these leave it standing.
void AIController::SetFailCase() {}
void AIController::DecreaseObstacles(SceneObject&, SceneObject&) {}
void AIController::TNTExplosion(SceneObject&, SceneObject&) {}
void AIController::MoveAhead(SceneObject&) {}
void AIController::RiseStack(SceneObject&) {}
void AIController::SetVictoryCase() {}

}  // namespace tt
