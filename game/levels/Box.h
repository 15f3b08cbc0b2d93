// One box of a route: the box object on top of its column of obstacles, how many balls clear
// it and the throw force used while it is current.
#pragma once

#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/StateWriter.h"

namespace tt {

struct Box {
    ObjectRef box;
    int capacity = 1;
    float throwForce = 0.0f;
    std::vector<ObjectRef> obstacles;  ///< the column, bottom first
    int obstacleCount = 0;
    std::vector<ObjectRef> collectedBalls;
    int ballCount = 0;

    void DescribeFields(FieldVisitor& visitor) {
        visitor.Field("box", box);
        visitor.Field("capacity", capacity);
        visitor.Field("throwForce", throwForce);
        visitor.Field("obstacles", obstacles);
        visitor.Field("obstacleCount", obstacleCount);
        visitor.Field("collectedBalls", collectedBalls);
        visitor.Field("ballCount", ballCount);
    }
    /// Whether its object still exists, where, its obstacles (names and places, bottom
    /// first) and how many balls it holds.
    void DescribeState(StateWriter& out) const;
};

/// Checks the boxes of one route; `field` names the list ("boxes").
void ValidateRoute(const std::vector<Box>& boxes, const char* field, struct ContentFaultReport& report);

}  // namespace tt
