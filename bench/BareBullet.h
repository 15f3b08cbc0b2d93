// A Bullet world with nothing of the game around it, and the bodies it owns: what the benchmarks
// measure the game's physics against.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/SphereBoxTriggers.h"

namespace tt::bench {

/// The game's world's pool sizes (its collision memory starts as small).
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct BareBullet {
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    /// Set by UseExactTriggers.
    std::unique_ptr<SphereBoxTriggers> sphereBoxTriggers;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareBullet() {
        // As the game's world: bodies at rest keep their bounds.
        world.setForceUpdateAllAabbs(false);
    }
    /// Answers trigger pairs of a sphere and a box exactly, as the game's world does; call it
    /// before adding bodies.
    void UseExactTriggers() { sphereBoxTriggers = std::make_unique<SphereBoxTriggers>(dispatcher, configuration); }
    BareBullet(const BareBullet&) = delete;
    BareBullet& operator=(const BareBullet&) = delete;
    ~BareBullet() {
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
    }
};

}  // namespace tt::bench
