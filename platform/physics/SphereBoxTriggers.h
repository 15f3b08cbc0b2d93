// Pairs of a sphere and a box of which one has no contact response (a trigger) are answered by
// an exact overlap test instead of Bullet's general convex one: a trigger only asks whether the
// two overlap, and most of a race's pairs are balls resting inside boxes' trigger volumes.
// Solid sphere-box pairs keep Bullet's own algorithm, so their contacts are the same as before.
#pragma once

#include <memory>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace tt {

/// Owns the creation function that `dispatcher` calls for sphere-box pairs; keep it alive as
/// long as the dispatcher.
class SphereBoxTriggers {
public:
    /// Registers itself on `dispatcher` for both orders of a sphere and a box; the solid pairs
    /// go to the algorithm `configuration` gives them.
    SphereBoxTriggers(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);
    ~SphereBoxTriggers();
    SphereBoxTriggers(const SphereBoxTriggers&) = delete;
    SphereBoxTriggers& operator=(const SphereBoxTriggers&) = delete;

private:
    struct CreateFunc;
    std::unique_ptr<CreateFunc> sphereFirst;
    std::unique_ptr<CreateFunc> boxFirst;
};

}  // namespace tt
