/*
 * Replaces Bullet's handling of sphere-box pairs with an algorithm that tests trigger pairs
 * exactly and hands solid pairs to the function the configuration supplies. The constructor
 * registers one creation function for each order of the two shapes. From these the dispatcher gets
 * an algorithm per pair, which looks at the trigger flags on every call, so a pair can change
 * between trigger and solid while it lives. Both paths write to the same manifold.
 */
#include "platform/physics/SphereBoxTriggers.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <cmath>

namespace tt {

namespace {

bool IsTriggerPair(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    // The flags are joined, so one trigger in the pair is enough.
    const int flags = a->getCollisionObject()->getCollisionFlags() | b->getCollisionObject()->getCollisionFlags();
    return (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

/// A sphere-box pair: triggers by the exact test, solid pairs by the algorithm they had. Both
/// write to one manifold, made when the pair is first looked at, as the old algorithm made its
/// own; so the world's list of manifolds keeps its order when a body turns from trigger to solid.
class SphereBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                       const btCollisionObjectWrapper* b, btCollisionAlgorithmCreateFunc& solid, bool isSphereFirst)
        : btActivatingCollisionAlgorithm(info, a, b),
          solidFunc(solid),
          isSphereFirst(isSphereFirst),
          sharedManifold(info.m_manifold) {}

    ~SphereBoxAlgorithm() override {
        // The solid algorithm was built in the dispatcher's memory, so it is destroyed by hand and
        // its memory given back there. It goes before the manifold it was given. A shared manifold
        // is not released here, as it belongs to whoever passed it in.
        if (solidAlgorithm != nullptr) {
            solidAlgorithm->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(solidAlgorithm);
        }
        if (ownManifold != nullptr) {
            m_dispatcher->releaseManifold(ownManifold);
        }
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override {
        btPersistentManifold* manifold = Manifold(a, b);
        if (!IsTriggerPair(a, b)) {
            if (solidAlgorithm == nullptr) {
                btCollisionAlgorithmConstructionInfo info(m_dispatcher, 0);
                info.m_manifold = manifold;  // that constructor leaves it unset
                solidAlgorithm = solidFunc.CreateCollisionAlgorithm(info, a, b);
            }
            solidAlgorithm->processCollision(a, b, dispatchInfo, result);
            if (ownManifold != nullptr) {
                result->refreshContactPoints();  // the algorithm leaves that to its manifold's owner
            }
            return;
        }
        // The result must point at the manifold before a point is added. Clearing comes before the
        // distance test, so a pair that has separated is left with no points.
        result->setPersistentManifold(manifold);
        // A trigger's contact says only "they overlap now": one point, found afresh each step.
        manifold->clearManifold();
        const btCollisionObjectWrapper* sphereWrap = isSphereFirst ? a : b;
        const btCollisionObjectWrapper* boxWrap = isSphereFirst ? b : a;
        const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPlace = boxWrap->getWorldTransform();
        // In the box's own frame the box is centred on the origin and aligned with the axes, so
        // clamping each coordinate gives its nearest point. With half extents (1, 1, 1) and a
        // centre at (3, 0.5, 0), the nearest point is (1, 0.5, 0); a radius of 2.5 then gives a
        // distance of 2 - 2.5 = -0.5, an overlap.
        const btVector3 center = boxPlace.invXform(sphereWrap->getWorldTransform().getOrigin());
        const btVector3 half = box->getHalfExtentsWithMargin();
        const btScalar radius = sphere->getRadius();

        btVector3 nearest = center;
        nearest.setMax(-half);
        nearest.setMin(half);
        btVector3 normal;  // on the box, towards the sphere, in the box's frame
        btScalar distance;
        const btVector3 away = center - nearest;
        const btScalar awayLength = away.length();
        // A length near zero cannot be divided by to get a normal, so a centre inside the box or
        // on its surface takes the other branch.
        if (awayLength > SIMD_EPSILON) {
            distance = awayLength - radius;
            // A distance of exactly zero still counts as contact.
            if (distance > 0) {
                return;
            }
            normal = away / awayLength;
        } else {
            // The centre is inside the box: out through the nearest face.
            int axis = 0;
            // Finds the face with the least depth; on a tie the lower axis stays. With half
            // extents (1, 2, 3) and a centre at (0.5, -1.8, 0) the depths are 0.5, 0.2 and 3, so
            // the normal is (0, -1, 0) and the nearest point (0.5, -2, 0). A radius of 0.5 gives a
            // distance of -0.7.
            btScalar depth = half[0] - std::abs(center[0]);
            for (int i = 1; i < 3; ++i) {
                const btScalar faceDepth = half[i] - std::abs(center[i]);
                if (faceDepth < depth) {
                    depth = faceDepth;
                    axis = i;
                }
            }
            normal.setZero();
            normal[axis] = center[axis] < 0 ? -1 : 1;
            nearest[axis] = normal[axis] * half[axis];
            distance = -depth - radius;
        }
        // The normal is a direction and is only rotated; the point takes the box's position too.
        const btVector3 normalWorld = boxPlace.getBasis() * normal;
        const btVector3 onBox = boxPlace * nearest;
        // Bullet expects the point on the second body and the normal pointing from it to the
        // first. With the box second, the values fit as they are. Otherwise the normal is turned
        // round and the point moved along it by the distance, onto the sphere's surface: from x =
        // 1 by -0.5 to 0.5, which is 3 - 2.5 in the example above.
        if (isSphereFirst) {
            result->addContactPoint(normalWorld, onBox, distance);
        } else {
            result->addContactPoint(-normalWorld, onBox + normalWorld * distance, distance);
        }
    }

    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        // A fraction of 1 means no hit within the step, the answer until the pair has been solid
        // once.
        return solidAlgorithm != nullptr ? solidAlgorithm->calculateTimeOfImpact(a, b, info, result) : btScalar(1);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // Only a manifold made here is listed; a shared one is left to its owner.
        if (ownManifold != nullptr) {
            manifolds.push_back(ownManifold);
        }
    }

private:
    btPersistentManifold* Manifold(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
        if (sharedManifold != nullptr) {
            return sharedManifold;
        }
        if (ownManifold == nullptr) {
            ownManifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        }
        return ownManifold;
    }

    // Held by reference, so the configuration's function must outlive this algorithm.
    btCollisionAlgorithmCreateFunc& solidFunc;
    bool isSphereFirst;
    btPersistentManifold* sharedManifold;  // a compound's children share its manifold (null: none)
    btPersistentManifold* ownManifold = nullptr;
    btCollisionAlgorithm* solidAlgorithm = nullptr;  // made once the pair is first solid
};

}  // namespace

struct SphereBoxTriggers::CreateFunc final : btCollisionAlgorithmCreateFunc {
    CreateFunc(btCollisionAlgorithmCreateFunc& solid_, bool isSphereFirst_) : solid(solid_), isSphereFirst(isSphereFirst_) {}

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // The memory must come from the dispatcher, since that is where algorithms are freed.
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxAlgorithm));
        return new (memory) SphereBoxAlgorithm(info, a, b, solid, isSphereFirst);
    }

    btCollisionAlgorithmCreateFunc& solid;
    bool isSphereFirst;
};

// The dispatcher is given plain pointers to the two functions owned here, so this object must live
// as long as the dispatcher may create algorithms from them.
SphereBoxTriggers::SphereBoxTriggers(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
    : sphereFirst(std::make_unique<CreateFunc>(
          *configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE), true)),
      boxFirst(std::make_unique<CreateFunc>(
          *configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE), false)) {
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereFirst.get());
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxFirst.get());
}

// Defined here, where CreateFunc is a complete type that the owning pointers can delete.
SphereBoxTriggers::~SphereBoxTriggers() = default;

}  // namespace tt
