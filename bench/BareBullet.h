// A Bullet world with nothing of the game around it, and the bodies it owns: what the benchmarks
// measure the game's physics against.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace tt::bench {

struct BareBullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareBullet() = default;
    BareBullet(const BareBullet&) = delete;
    BareBullet& operator=(const BareBullet&) = delete;
    ~BareBullet() {
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
    }
};

}  // namespace tt::bench
