// Turns the set of touching body pairs after each physics step into contact begins: the pairs
// touching now that were not touching after the previous step. Free of the physics library.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace tt {

class ContactTracker {
public:
    /// Starts collecting the touching pairs of a new step.
    void BeginStep();
    /// Records a touching pair (either order; a pair may be added more than once).
    void AddTouching(BodyId a, std::uint64_t userA, BodyId b, std::uint64_t userB, bool isTrigger);
    /// Compares with the previous step; the begins come sorted by (userA, userB), userA <= userB.
    void EndStep();
    const std::vector<ContactBegin>& Begins() const { return begins; }
    /// Drops every pair of a removed body, so that it cannot end or begin later.
    void Forget(BodyId id);

private:
    struct Touch {
        BodyId low = 0;  ///< the smaller body id of the pair
        BodyId high = 0;
        std::uint64_t userLow = 0;
        std::uint64_t userHigh = 0;
        bool isTrigger = false;
    };

    std::vector<Touch> touching;  ///< pairs of the step being collected, then of the last step
    std::vector<Touch> previous;  ///< pairs after the step before, sorted by (low, high)
    std::vector<ContactBegin> begins;
};

}  // namespace tt
