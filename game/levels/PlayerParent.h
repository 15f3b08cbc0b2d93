// The player's level data, on the parent of the selectable characters: first ball, camera
// follow target, stack block, swimming speed, the route and the stack forces.
#pragma once

#include <vector>

#include "game/levels/Box.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

namespace tt {

class PlayerParent : public Component {
public:
    static constexpr const char* typeName = "PlayerParent";
    const char* TypeName() const override { return typeName; }

    ComponentRef<Rigidbody> currentBall;
    ObjectRef camFollower;
    ObjectRef currentStackBlock;
    float runningSpeed = 5.0f;
    std::vector<Box> boxes;
    std::vector<float> stackForces;

    void DescribeFields(FieldVisitor& visitor) override {
        FieldComponent(visitor, "currentBall", currentBall);
        visitor.Field("camFollower", camFollower);
        visitor.Field("currentStackBlock", currentStackBlock);
        visitor.Field("runningSpeed", runningSpeed);
        FieldRecords(visitor, "boxes", boxes);
        visitor.Field("stackForces", stackForces);
    }
    void ValidateContent(ContentFaultReport& report) const override;
};

}  // namespace tt
