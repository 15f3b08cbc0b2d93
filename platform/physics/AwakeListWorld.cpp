/*
 * Rebuilds a short list of bodies on each call and runs two of Bullet's per-step loops over it
 * instead of over the whole world. The list joins Bullet's own non-static bodies with those noted
 * as woken by force, so a body must be noted when it is woken and taken out when it leaves the
 * world.
 */
#include "platform/physics/AwakeListWorld.h"

#include <algorithm>

namespace tt {

void AwakeListWorld::NoteForcedWake(btRigidBody& body) { forcedAwake.push_back(&body); }

void AwakeListWorld::NoteRemoved(btRigidBody& body) { std::erase(forcedAwake, &body); }

const std::vector<btCollisionObject*>& AwakeListWorld::MaybeAwake() {
    maybeAwake.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        maybeAwake.push_back(m_nonStaticRigidBodies[i]);
    }
    for (btRigidBody* body : forcedAwake) {
        // A body that is not static is in the list already and would be visited twice; a negative
        // index means it is in no world.
        if (body->getWorldArrayIndex() >= 0 && body->isStaticObject()) {
            maybeAwake.push_back(body);
        }
    }
    // The world's order: bounds updates shape the broadphase's tree, and with it the pairs' order.
    std::sort(maybeAwake.begin(), maybeAwake.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    return maybeAwake;
}

void AwakeListWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* object : MaybeAwake()) {
        if (object->isActive()) {
            updateSingleAabb(object);
        }
    }
}

void AwakeListWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* object : MaybeAwake()) {
        btRigidBody* body = btRigidBody::upcast(object);
        if (body != nullptr && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

}  // namespace tt
