// PhysicsWorld on Bullet: one btDiscreteDynamicsWorld, one btRigidBody per body, stepped once
// per call at the fixed step, with contact begins read from the dispatcher's manifolds.
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/physics/AwakeListWorld.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/SphereBoxTriggers.h"

namespace tt {

namespace {

// A solid pair touches when a contact point is this close; Bullet keeps points until they are
// up to 0.02 apart, which would report near misses and begins before the bodies meet.
constexpr btScalar solidTouchDistance = 1e-3f;
// Fast bodies are swept when a step moves them more than this share of their inner radius...
constexpr btScalar ccdThresholdShare = 0.5f;
// ...with a sphere of this share of it, kept inside the shape so the sweep never hits early.
constexpr btScalar ccdSweptRadiusShare = 0.8f;

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

btTransform ToBullet(Vec3 position, Quat rotation) {
    const Quat q = rotation.Normalized();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(position));
}

Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

[[noreturn]] void Reject(const BodyDesc& desc, const std::string& fault) {
    throw std::invalid_argument("PhysicsWorld: body with userId " + std::to_string(desc.userId) + ": " + fault);
}

void CheckShape(const BodyDesc& desc) {
    const ShapeDesc& shape = desc.shape;
    if (!IsFinite(desc.scale) || desc.scale.x == 0.0f || desc.scale.y == 0.0f || desc.scale.z == 0.0f) {
        Reject(desc, "scale must be finite and non-zero in every axis");
    }
    if (!IsFinite(shape.center)) {
        Reject(desc, "shape center must be finite");
    }
    switch (shape.shape) {
        case ColliderShape::Box:
            if (!IsFinite(shape.size) || shape.size.x <= 0.0f || shape.size.y <= 0.0f || shape.size.z <= 0.0f) {
                Reject(desc, "box size must be above zero in every axis");
            }
            break;
        case ColliderShape::Sphere:
            if (!std::isfinite(shape.radius) || shape.radius <= 0.0f) {
                Reject(desc, "sphere radius must be above zero");
            }
            break;
        case ColliderShape::Capsule:
            if (!std::isfinite(shape.radius) || shape.radius <= 0.0f) {
                Reject(desc, "capsule radius must be above zero");
            }
            if (!std::isfinite(shape.height) || shape.height < 0.0f) {
                Reject(desc, "capsule height must not be negative");
            }
            break;
    }
}

void CheckMass(const BodyDesc& desc, BodyKind kind) {
    if (kind == BodyKind::Dynamic && !(std::isfinite(desc.mass) && desc.mass > 0.0f)) {
        Reject(desc, "a dynamic body needs a mass above zero, got " + std::to_string(desc.mass));
    }
}

/// Bullet's pools start at 4096 contact manifolds and pair algorithms (4.4 MB, all touched at
/// start); a race has under 100 bodies and at most a few dozen pairs in contact. Beyond the
/// pools Bullet takes memory from the heap, so more contacts still work.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    struct Body {
        BodyId id = 0;
        BodyDesc desc;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCompoundShape> compound;  ///< only when the shape has a center offset
        btScalar innerRadius = 0;                   ///< largest sphere about the center inside the shape
        btVector3 pendingForce{0, 0, 0};
        bool isForceListed = false;   ///< in forcedBodies
        bool isWokenByForce = false;  ///< not dynamic, woken while in the world: awake until it leaves
        std::unique_ptr<btDefaultMotionState> motionState;
        std::unique_ptr<btRigidBody> rigidBody;

        btCollisionShape* RootShape() const {
            return compound ? static_cast<btCollisionShape*>(compound.get()) : shape.get();
        }
        bool IsDynamic() const { return desc.kind == BodyKind::Dynamic; }
    };

    float fixedStep;
    Vec3 gravity;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    SphereBoxTriggers sphereBoxTriggers{dispatcher, configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    AwakeListWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<Body>> bodies;  ///< index id - 1; ids are never reused
    std::size_t bodyCount = 0;
    std::vector<BodyId> forcedBodies;  ///< bodies given a force since the last step, once each
    ContactTracker contacts;

    Impl(float step, Vec3 g) : fixedStep(step), gravity(g) {
        world.setGravity(ToBullet(g));
        // Bodies at rest keep their bounds; whatever moves one outside a step updates them.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // The world's destructor touches the broadphase proxies of bodies still in it.
        for (auto& body : bodies) {
            if (body) {
                world.removeRigidBody(body->rigidBody.get());
            }
        }
    }

    Body* Find(BodyId id) const {
        if (id == 0 || id > bodies.size()) {
            return nullptr;
        }
        return bodies[id - 1].get();
    }

    Body* Get(BodyId id) const {
        Body* body = Find(id);
        assert(body && "PhysicsWorld: unknown or removed body id");
        return body;
    }

    /// Builds the shape from the description and the scale; the body must not be in the world.
    static void BuildShape(Body& body) {
        const ShapeDesc& desc = body.desc.shape;
        const Vec3 scale = Abs(body.desc.scale);
        switch (desc.shape) {
            case ColliderShape::Box: {
                const Vec3 half = desc.size.Scaled(scale) * 0.5f;
                body.shape = std::make_unique<btBoxShape>(ToBullet(half));
                body.innerRadius = std::min({half.x, half.y, half.z});
                break;
            }
            case ColliderShape::Sphere: {
                const float radius = desc.radius * std::max({scale.x, scale.y, scale.z});
                body.shape = std::make_unique<btSphereShape>(radius);
                body.innerRadius = radius;
                break;
            }
            case ColliderShape::Capsule: {
                const float radius = desc.radius * std::max(scale.x, scale.z);
                const float height = desc.height * scale.y;
                // Bullet's height is the distance between the cap centres; a capsule shorter
                // than its width is a sphere.
                body.shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
                body.innerRadius = radius;
                break;
            }
        }
        body.compound.reset();
        if (desc.center.x != 0.0f || desc.center.y != 0.0f || desc.center.z != 0.0f) {
            body.compound = std::make_unique<btCompoundShape>(false, 1);
            btTransform offset;
            offset.setIdentity();
            offset.setOrigin(ToBullet(desc.center.Scaled(body.desc.scale)));
            body.compound->addChildShape(offset, body.shape.get());
        }
    }

    /// Applies kind, trigger flag, mass, rotation freeze and sweeping from the description;
    /// the body must not be in the world.
    static void Configure(Body& body) {
        btRigidBody& rb = *body.rigidBody;
        const BodyDesc& desc = body.desc;
        const bool isDynamic = body.IsDynamic();

        int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (desc.kind == BodyKind::Kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        if (desc.isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        rb.setCollisionFlags(flags);
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);

        rb.setCollisionShape(body.RootShape());
        btVector3 inertia(0, 0, 0);
        const btScalar mass = isDynamic ? desc.mass : 0.0f;
        if (isDynamic) {
            body.RootShape()->calculateLocalInertia(mass, inertia);
        }
        rb.setMassProps(mass, inertia);  // also sets CF_STATIC_OBJECT for mass 0
        rb.updateInertiaTensor();
        rb.setAngularFactor(isDynamic && desc.freezeRotation ? 0.0f : 1.0f);
        if (!isDynamic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            body.pendingForce.setZero();
        }
        ConfigureSweep(body);

        // Every body may sleep once it has been still for a while: most colliders never move,
        // and balls come to rest. Whatever changes a body (a move, a velocity, a force, its
        // gravity) wakes it, and a kinematic body that moves wakes what touches it. The world
        // puts static bodies to sleep when they are added.
        rb.forceActivationState(ACTIVE_TAG);
    }

    static void ConfigureSweep(Body& body) {
        btRigidBody& rb = *body.rigidBody;
        // Bullet sweeps convex shapes only, and its sweep ignores bodies without contact
        // response, so triggers are not swept.
        if (body.IsDynamic() && !body.desc.isTrigger && body.RootShape()->isConvex()) {
            rb.setCcdMotionThreshold(body.innerRadius * ccdThresholdShare);
            rb.setCcdSweptSphereRadius(body.innerRadius * ccdSweptRadiusShare);
        } else {
            rb.setCcdMotionThreshold(0);
            rb.setCcdSweptSphereRadius(0);
        }
    }

    void Insert(Body& body) {
        world.addRigidBody(body.rigidBody.get());
        // After adding: addRigidBody would overwrite the body's gravity without the flag.
        const bool hasGravity = body.IsDynamic() && body.desc.useGravity;
        body.rigidBody->setGravity(hasGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
    }

    /// Re-creates the body's shape and settings; Bullet's pair cache keeps per-shape state, so
    /// the body leaves the world meanwhile. A dynamic body keeps its velocity.
    void Rebuild(Body& body, bool hasNewShape) {
        Withdraw(body);
        std::unique_ptr<btCollisionShape> oldShape;
        std::unique_ptr<btCompoundShape> oldCompound;
        if (hasNewShape) {
            // The old shapes go only at the end, once nothing in the world points at them.
            oldShape = std::move(body.shape);
            oldCompound = std::move(body.compound);
            BuildShape(body);
        }
        Configure(body);
        Insert(body);
    }

    void Withdraw(Body& body) {
        world.removeRigidBody(body.rigidBody.get());
        if (body.isWokenByForce) {
            body.isWokenByForce = false;
            world.NoteRemoved(*body.rigidBody);
        }
    }

    /// Wakes a body that may not be dynamic; it stays awake while it is in the world.
    void WakeByForce(Body& body) {
        body.rigidBody->activate(true);
        if (!body.IsDynamic() && !body.isWokenByForce) {
            body.isWokenByForce = true;
            world.NoteForcedWake(*body.rigidBody);
        }
    }

    btTransform CurrentTransform(const Body& body) const {
        if (body.desc.kind == BodyKind::Kinematic) {
            btTransform target;
            body.motionState->getWorldTransform(target);
            return target;
        }
        return body.rigidBody->getWorldTransform();
    }

    void CollectContacts() {
        contacts.BeginStep();
        const int manifoldCount = dispatcher.getNumManifolds();
        for (int i = 0; i < manifoldCount; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const int pointCount = manifold->getNumContacts();
            if (pointCount == 0) {
                continue;
            }
            const auto* a = static_cast<const Body*>(manifold->getBody0()->getUserPointer());
            const auto* b = static_cast<const Body*>(manifold->getBody1()->getUserPointer());
            if (!a || !b || (!a->IsDynamic() && !b->IsDynamic())) {
                continue;
            }
            const bool isTrigger = a->desc.isTrigger || b->desc.isTrigger;
            const btScalar limit = isTrigger ? 0.0f : solidTouchDistance;
            for (int p = 0; p < pointCount; ++p) {
                if (manifold->getContactPoint(p).getDistance() <= limit) {
                    contacts.AddTouching(a->id, a->desc.userId, b->id, b->desc.userId, isTrigger);
                    break;
                }
            }
        }
        contacts.EndStep();
    }
};

PhysicsWorld::PhysicsWorld(float fixedStep, Vec3 gravity) : impl(std::make_unique<Impl>(fixedStep, gravity)) {
    assert(fixedStep > 0.0f);
}

PhysicsWorld::~PhysicsWorld() = default;

float PhysicsWorld::FixedStep() const { return impl->fixedStep; }

Vec3 PhysicsWorld::Gravity() const { return impl->gravity; }

BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
    CheckShape(desc);
    CheckMass(desc, desc.kind);

    auto body = std::make_unique<Impl::Body>();
    body->id = static_cast<BodyId>(impl->bodies.size() + 1);
    body->desc = desc;
    Impl::BuildShape(*body);
    body->motionState = std::make_unique<btDefaultMotionState>(ToBullet(desc.position, desc.rotation));

    btRigidBody::btRigidBodyConstructionInfo info(0.0f, body->motionState.get(), body->RootShape());
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    body->rigidBody = std::make_unique<btRigidBody>(info);
    body->rigidBody->setUserPointer(body.get());
    Impl::Configure(*body);
    impl->Insert(*body);

    const BodyId id = body->id;
    impl->bodies.push_back(std::move(body));
    ++impl->bodyCount;
    return id;
}

void PhysicsWorld::RemoveBody(BodyId id) {
    Impl::Body* body = impl->Get(id);
    if (!body) {
        return;
    }
    impl->Withdraw(*body);
    impl->contacts.Forget(id);
    impl->bodies[id - 1].reset();
    --impl->bodyCount;
}

bool PhysicsWorld::HasBody(BodyId id) const { return impl->Find(id) != nullptr; }

std::size_t PhysicsWorld::BodyCount() const { return impl->bodyCount; }

void PhysicsWorld::SetTransform(BodyId id, Vec3 position, Quat rotation) {
    Impl::Body* body = impl->Get(id);
    if (!body) {
        return;
    }
    const btTransform transform = ToBullet(position, rotation);
    body->motionState->setWorldTransform(transform);
    if (body->desc.kind == BodyKind::Kinematic) {
        // The step moves the body there and derives its velocity from the change; a sleeping
        // body would ignore its target.
        impl->WakeByForce(*body);
        return;
    }
    btRigidBody& rb = *body->rigidBody;
    rb.setWorldTransform(transform);
    rb.setInterpolationWorldTransform(transform);
    impl->world.updateSingleAabb(&rb);
    if (body->IsDynamic()) {
        rb.activate(true);
    }
}

void PhysicsWorld::SetScale(BodyId id, Vec3 scale) {
    Impl::Body* body = impl->Get(id);
    if (!body) {
        return;
    }
    BodyDesc changed = body->desc;
    changed.scale = scale;
    CheckShape(changed);
    body->desc.scale = scale;
    impl->Rebuild(*body, true);
}

Vec3 PhysicsWorld::Position(BodyId id) const {
    const Impl::Body* body = impl->Get(id);
    return body ? FromBullet(impl->CurrentTransform(*body).getOrigin()) : Vec3::Zero();
}

Quat PhysicsWorld::Rotation(BodyId id) const {
    const Impl::Body* body = impl->Get(id);
    if (!body) {
        return Quat::Identity();
    }
    const btQuaternion q = impl->CurrentTransform(*body).getRotation();
    return {q.x(), q.y(), q.z(), q.w()};
}

Vec3 PhysicsWorld::Velocity(BodyId id) const {
    const Impl::Body* body = impl->Get(id);
    return body ? FromBullet(body->rigidBody->getLinearVelocity()) : Vec3::Zero();
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 velocity) {
    Impl::Body* body = impl->Get(id);
    if (!body || !body->IsDynamic()) {
        return;
    }
    body->rigidBody->setLinearVelocity(ToBullet(velocity));
    body->rigidBody->activate(true);
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const Impl::Body* body = impl->Get(id);
    return body ? FromBullet(body->rigidBody->getAngularVelocity()) : Vec3::Zero();
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
    Impl::Body* body = impl->Get(id);
    if (!body || !body->IsDynamic() || body->desc.freezeRotation) {
        return;
    }
    body->rigidBody->setAngularVelocity(ToBullet(velocity));
    body->rigidBody->activate(true);
}

float PhysicsWorld::Mass(BodyId id) const {
    const Impl::Body* body = impl->Get(id);
    return body ? body->desc.mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Impl::Body* body = impl->Get(id);
    if (!body) {
        return;
    }
    BodyDesc changed = body->desc;
    changed.mass = mass;
    CheckMass(changed, BodyKind::Dynamic);
    body->desc.mass = mass;
    if (body->IsDynamic()) {
        btVector3 inertia(0, 0, 0);
        body->RootShape()->calculateLocalInertia(mass, inertia);
        // setMassProps rescales the body's gravity force to keep its acceleration.
        body->rigidBody->setMassProps(mass, inertia);
        body->rigidBody->updateInertiaTensor();
        body->rigidBody->activate(true);
    }
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
    const Impl::Body* body = impl->Get(id);
    return body && body->desc.useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Impl::Body* body = impl->Get(id);
    if (!body) {
        return;
    }
    body->desc.useGravity = useGravity;
    if (body->IsDynamic()) {
        body->rigidBody->setGravity(useGravity ? ToBullet(impl->gravity) : btVector3(0, 0, 0));
        body->rigidBody->activate(true);
    }
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    const Impl::Body* body = impl->Get(id);
    return body && body->desc.isTrigger;
}

void PhysicsWorld::SetTrigger(BodyId id, bool isTrigger) {
    Impl::Body* body = impl->Get(id);
    if (!body || body->desc.isTrigger == isTrigger) {
        return;
    }
    body->desc.isTrigger = isTrigger;
    btRigidBody& rb = *body->rigidBody;
    if (isTrigger) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    Impl::ConfigureSweep(*body);
    // A pair of two sleeping bodies is not looked at: wake this one so the change shows.
    impl->WakeByForce(*body);
}

void PhysicsWorld::SetKind(BodyId id, BodyKind kind) {
    Impl::Body* body = impl->Get(id);
    if (!body || body->desc.kind == kind) {
        return;
    }
    CheckMass(body->desc, kind);
    const btTransform current = impl->CurrentTransform(*body);
    body->desc.kind = kind;
    btRigidBody& rb = *body->rigidBody;
    // Start from where the body is now; a body that becomes dynamic starts at rest, since a
    // kinematic body's velocity is only derived from its moves.
    rb.setWorldTransform(current);
    rb.setInterpolationWorldTransform(current);
    body->motionState->setWorldTransform(current);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    impl->Rebuild(*body, false);
}

void PhysicsWorld::AddForce(BodyId id, Vec3 force) {
    Impl::Body* body = impl->Get(id);
    if (!body || !body->IsDynamic()) {
        return;
    }
    body->pendingForce += ToBullet(force);
    if (!body->isForceListed) {
        body->isForceListed = true;
        impl->forcedBodies.push_back(id);
    }
    body->rigidBody->activate(true);
}

void PhysicsWorld::Step() {
    // Bullet clears its forces after every step call, and its integration would not give the
    // exact force x step / mass; so the pending force becomes a velocity change here, once.
    // In the order the bodies were added, as a walk over all of them would take them.
    std::sort(impl->forcedBodies.begin(), impl->forcedBodies.end());
    for (const BodyId id : impl->forcedBodies) {
        Impl::Body* body = impl->Find(id);
        if (!body) {
            continue;  // removed since
        }
        body->isForceListed = false;
        if (body->pendingForce.isZero()) {
            continue;
        }
        btRigidBody& rb = *body->rigidBody;
        const Vec3 change = FromBullet(body->pendingForce) * impl->fixedStep / body->desc.mass;
        rb.setLinearVelocity(rb.getLinearVelocity() + ToBullet(change));
        body->pendingForce.setZero();
    }
    impl->forcedBodies.clear();
    const auto begin = std::chrono::steady_clock::now();
    impl->world.stepSimulation(impl->fixedStep, 0);
    bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    impl->CollectContacts();
}

std::vector<BodySnapshot> PhysicsWorld::Snapshot() const {
    std::vector<BodySnapshot> snapshot;
    snapshot.reserve(impl->bodyCount);
    for (const auto& body : impl->bodies) {
        if (!body) {
            continue;
        }
        BodySnapshot& state = snapshot.emplace_back();
        state.desc = body->desc;
        const btTransform transform = impl->CurrentTransform(*body);
        state.desc.position = FromBullet(transform.getOrigin());
        const btQuaternion q = transform.getRotation();
        state.desc.rotation = {q.x(), q.y(), q.z(), q.w()};
        state.velocity = FromBullet(body->rigidBody->getLinearVelocity());
        state.angularVelocity = FromBullet(body->rigidBody->getAngularVelocity());
        state.isSleeping = body->rigidBody->getActivationState() == ISLAND_SLEEPING;
        state.stillSeconds = body->rigidBody->getDeactivationTime();
    }
    return snapshot;
}

const std::vector<ContactBegin>& PhysicsWorld::ContactBegins() const { return impl->contacts.Begins(); }

}  // namespace tt
