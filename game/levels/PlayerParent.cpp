/*
 * Checks the player's level data: a first ball, a valid route whose box objects can be told apart
 * by a tagged trigger, and at least one character below this object.
 */
#include "game/levels/PlayerParent.h"

#include "platform/core/SceneObject.h"

namespace tt {

void PlayerParent::ValidateContent(ContentFaultReport& report) const {
    if (!currentBall) {
        report.Fault("currentBall", "the player's first ball is missing");
    }
    ValidateRoute(boxes, "boxes", report);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const SceneObject* box = boxes[i].box.Get();
        // Without a box object there are no children to look through.
        if (box == nullptr) {
            continue;
        }
        bool hasTrigger = false;
        for (const auto& child : box->Children()) {
            // One tagged direct child is enough; the tag on the box itself does not count.
            hasTrigger |= child->tag == "PlayerBox";
        }
        if (!hasTrigger) {
            report.Fault("boxes/" + std::to_string(i) + "/box",
                         "a box of the player needs a trigger child tagged \"PlayerBox\"");
        }
    }
    if (Object().ChildCount() == 0) {
        report.Fault("", "the player characters' parent needs at least one character");
    }
}

}  // namespace tt
