// A rigid-body world stepped at a fixed step by its owner: bodies with box, sphere or capsule
// shapes, solid or trigger, static, kinematic or dynamic, and the contact begins of each step.
// The physics library stays inside PhysicsWorld.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace tt {

enum class ColliderShape { Box, Sphere, Capsule };

/// Static bodies never move; kinematic ones are moved by the logic (SetTransform) and push
/// dynamic ones; dynamic ones move under forces, gravity and contacts.
enum class BodyKind { Static, Kinematic, Dynamic };

using BodyId = std::uint32_t;

struct ShapeDesc {
    ColliderShape shape = ColliderShape::Box;
    Vec3 center;              ///< offset of the shape in the body's frame (unscaled)
    Vec3 size = Vec3::One();  ///< box: full extents
    float radius = 0.5f;      ///< sphere, capsule
    float height = 2.0f;      ///< capsule: total height along its local y, caps included
};

struct BodyDesc {
    BodyKind kind = BodyKind::Static;
    ShapeDesc shape;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();  ///< world scale applied to the shape
    float mass = 1.0f;         ///< dynamic bodies only
    bool useGravity = true;
    bool isTrigger = false;  ///< no contact response; reports entries instead of collisions
    bool freezeRotation = false;
    float friction = 0.6f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    std::uint64_t userId = 0;  ///< returned in contact reports
};

/// A pair of bodies whose contact began in the last step. `isTrigger` when either is a
/// trigger volume. A solid pair begins when its shapes come within 0.001 of each other, a
/// trigger pair when they overlap; leaving and coming back begins again. Pairs of two
/// non-dynamic bodies never report. userA <= userB.
struct ContactBegin {
    std::uint64_t userA = 0;
    std::uint64_t userB = 0;
    bool isTrigger = false;
};

/// A body as it stands: its description with the current pose, and its velocities.
struct BodySnapshot {
    BodyDesc desc;
    Vec3 velocity;
    Vec3 angularVelocity;
    bool isSleeping = false;  ///< put to sleep by the world: not simulated until woken
    float stillSeconds = 0;   ///< how long it has been still enough to fall asleep
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(float fixedStep = 0.02f, Vec3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    float FixedStep() const;
    Vec3 Gravity() const;

    /// Throws std::invalid_argument, naming the userId and the fault, for a shape without
    /// size, a zero scale or a dynamic body without a mass above zero; the world is unchanged.
    /// Ids are never reused within a world.
    BodyId AddBody(const BodyDesc& desc);
    /// Removes the body; its pairs end silently. The last step's ContactBegins stay as they are.
    void RemoveBody(BodyId id);
    bool HasBody(BodyId id) const;
    std::size_t BodyCount() const;

    /// Dynamic and static bodies: teleports. Kinematic bodies: the pose they reach at the
    /// next step, their velocity derived from the change.
    void SetTransform(BodyId id, Vec3 position, Quat rotation);
    void SetScale(BodyId id, Vec3 scale);
    Vec3 Position(BodyId id) const;
    Quat Rotation(BodyId id) const;

    /// Kinematic bodies: the velocity derived from their last move; static ones: zero.
    Vec3 Velocity(BodyId id) const;
    /// Dynamic bodies only (ignored for others); takes effect even after a long rest.
    void SetVelocity(BodyId id, Vec3 velocity);
    Vec3 AngularVelocity(BodyId id) const;
    /// Dynamic bodies whose rotation is not frozen only.
    void SetAngularVelocity(BodyId id, Vec3 velocity);
    float Mass(BodyId id) const;
    /// Throws std::invalid_argument for a mass not above zero. Kept for a later switch to
    /// dynamic when the body is not dynamic now.
    void SetMass(BodyId id, float mass);
    bool UsesGravity(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);
    bool IsTrigger(BodyId id) const;
    /// Switches between solid and trigger at run time. Triggers are not swept against fast
    /// bodies: make trigger volumes thicker than a ball moves in one step (speed x step).
    void SetTrigger(BodyId id, bool isTrigger);
    /// A body that becomes dynamic starts at rest; throws std::invalid_argument when it has no
    /// mass above zero.
    void SetKind(BodyId id, BodyKind kind);

    /// Continuous force: at the next step the velocity changes by force x step / mass, once.
    /// Forces added before one step add up; ignored for bodies that are not dynamic.
    void AddForce(BodyId id, Vec3 force);

    /// Advances the world by one fixed step and collects that step's contact begins. Fast
    /// solid dynamic bodies are swept so that they do not pass through solid bodies (not with
    /// a center offset).
    void Step();
    /// The begins of the last step, sorted by (userA, userB).
    const std::vector<ContactBegin>& ContactBegins() const;
    /// Every body in the world in the order it was added, to rebuild this moment elsewhere.
    std::vector<BodySnapshot> Snapshot() const;
    /// Wall-clock seconds spent inside Bullet's own step so far, to tell its cost from ours.
    double BulletSeconds() const { return bulletSeconds; }

private:
    double bulletSeconds = 0.0;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace tt
