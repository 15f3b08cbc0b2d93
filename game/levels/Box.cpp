/*
 * Checks a route of boxes before play and writes out a box's state. Validation reports each fault
 * under a path into the content, such as "boxes/2/obstacles/0" for a field named "boxes", and
 * carries on, so one run can show several faults. The state output tolerates objects that have
 * gone since.
 */
#include "game/levels/Box.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace tt {

void ValidateRoute(const std::vector<Box>& boxes, const char* field, ContentFaultReport& report) {
    const std::string list = field;
    if (boxes.empty()) {
        report.Fault(list, "a route needs at least one box");
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::string at = list + "/" + std::to_string(i);
        const Box& box = boxes[i];
        if (!box.box) {
            report.Fault(at + "/box", "a box needs its box object");
        } else if (box.box->FindChild("BallParent") == nullptr) {
            report.Fault(at + "/box", "the box object needs a child named \"BallParent\"");
        }
        if (box.capacity < 1) {
            report.Fault(at + "/capacity", "must be at least 1, not " + std::to_string(box.capacity));
        }
        for (std::size_t k = 0; k < box.obstacles.size(); ++k) {
            // Ball::OnCollisionEnter recognizes obstacles by these two tags; with another tag, a
            // ball's hit would reach neither DecreaseObstacles nor TNTExplosion.
            const SceneObject* obstacle = box.obstacles[k].Get();
            if (obstacle == nullptr) {
                report.Fault(at + "/obstacles/" + std::to_string(k), "an obstacle entry needs an object");
            } else if (obstacle->tag != "ObstacleCube" && obstacle->tag != "TNT") {
                report.Fault(at + "/obstacles/" + std::to_string(k),
                             "an obstacle must be tagged \"ObstacleCube\" or \"TNT\", not \"" + obstacle->tag + "\"");
            }
        }
    }
}

void Box::DescribeState(StateWriter& out) const {
    const SceneObject* object = box.Get();
    out.Write("exists", object != nullptr && !object->IsDestroyed());
    if (object != nullptr) {
        out.Write("position", object->Position());
    } else {
        out.WriteNull("position");
    }
    out.BeginList("obstacles");
    for (const ObjectRef& obstacle : obstacles) {
        if (const SceneObject* o = obstacle.Get()) {
            out.Write("", o->name);
        }
    }
    out.End();
    out.BeginList("obstaclePositions");
    // Same order and same skipping of missing objects as the names above, so entry k of both lists
    // describes the same obstacle.
    for (const ObjectRef& obstacle : obstacles) {
        if (const SceneObject* o = obstacle.Get()) {
            out.Write("", o->Position());
        }
    }
    out.End();
    // Counts the direct children of "BallParent", where Ball::ParentUnderBox puts collected balls;
    // a missing box or child counts as 0.
    const SceneObject* ballParent = object != nullptr ? object->FindChild("BallParent") : nullptr;
    out.Write("ballsInside", ballParent != nullptr ? ballParent->ChildCount() : std::size_t{0});
}

}  // namespace tt
