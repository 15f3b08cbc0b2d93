// Bullet's dynamics world with two of its per-step loops over every body narrowed to the bodies
// that can be awake. Bullet puts bodies that are not dynamic to sleep when they enter the world
// and never wakes them itself: only a forced wake does (a kinematic body moved by the logic, a
// switch to a trigger), and such a body stays awake until it leaves the world. So the bodies
// that can be awake are the dynamic ones and those woken by force, told by NoteForcedWake; the
// loops visit them in the world's own order and skip the rest, which they would skip too.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace tt {

class AwakeListWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// `body`, not dynamic, was woken by force while in the world (told once until it leaves).
    void NoteForcedWake(btRigidBody& body);
    /// `body` left the world (so it sleeps again if it comes back and is not dynamic).
    void NoteRemoved(btRigidBody& body);

    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    /// The bodies that can be awake, in the order of the world's list.
    const std::vector<btCollisionObject*>& MaybeAwake();

    std::vector<btRigidBody*> forcedAwake;
    std::vector<btCollisionObject*> maybeAwake;
};

}  // namespace tt
