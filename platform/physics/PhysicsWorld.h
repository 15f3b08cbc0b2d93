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
    Vec3 center;                 ///< offset of the shape in the body's frame (unscaled)
    Vec3 size = Vec3::One();     ///< box: full extents
    float radius = 0.5f;         ///< sphere, capsule
    float height = 2.0f;         ///< capsule: total height along its local y, caps included
};

struct BodyDesc {
    BodyKind kind = BodyKind::Static;
    ShapeDesc shape;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();    ///< world scale applied to the shape
    float mass = 1.0f;           ///< dynamic bodies only
    bool useGravity = true;
    bool isTrigger = false;      ///< no contact response; reports entries instead of collisions
    bool freezeRotation = false;
    float friction = 0.6f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    std::uint64_t userId = 0;    ///< returned in contact reports
};

/// A pair of bodies whose contact began in the last step. `isTrigger` when either is a
/// trigger volume.
struct ContactBegin {
    std::uint64_t userA = 0;
    std::uint64_t userB = 0;
    bool isTrigger = false;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(float fixedStep = 0.02f, Vec3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    float FixedStep() const;
    Vec3 Gravity() const;

    BodyId AddBody(const BodyDesc& desc);
    /// Removes the body; its pairs end silently.
    void RemoveBody(BodyId id);
    bool HasBody(BodyId id) const;
    std::size_t BodyCount() const;

    /// Dynamic and static bodies: teleports. Kinematic bodies: the pose they reach at the
    /// next step, their velocity derived from the change.
    void SetTransform(BodyId id, Vec3 position, Quat rotation);
    void SetScale(BodyId id, Vec3 scale);
    Vec3 Position(BodyId id) const;
    Quat Rotation(BodyId id) const;

    Vec3 Velocity(BodyId id) const;
    void SetVelocity(BodyId id, Vec3 velocity);
    Vec3 AngularVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, Vec3 velocity);
    float Mass(BodyId id) const;
    void SetMass(BodyId id, float mass);
    bool UsesGravity(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);
    bool IsTrigger(BodyId id) const;
    /// Switches between solid and trigger at run time.
    void SetTrigger(BodyId id, bool isTrigger);
    void SetKind(BodyId id, BodyKind kind);

    /// Continuous force: at the next step the velocity changes by force x step / mass, once.
    void AddForce(BodyId id, Vec3 force);

    /// Advances the world by one fixed step and collects that step's contact begins.
    void Step();
    const std::vector<ContactBegin>& ContactBegins() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace tt
