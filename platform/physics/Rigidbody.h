// A body that moves under physics: mass, gravity switch, velocity and continuous forces.
// Its shape is the Collider on the same object.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace tt {

class PhysicsSystem;

class Rigidbody : public Component {
public:
    static constexpr const char* typeName = "Rigidbody";
    const char* TypeName() const override { return typeName; }

    float mass = 1.0f;
    bool useGravity = true;
    /// Moved by the logic, not by forces; pushes dynamic bodies.
    bool isKinematic = false;
    bool freezeRotation = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float friction = 0.6f;
    float bounciness = 0.0f;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    float Mass() const { return mass; }
    bool UsesGravity() const { return useGravity; }
    void SetUseGravity(bool isOn);
    /// Continuous force: at the next physics step the velocity changes by
    /// force x fixed step / mass, once.
    void AddForce(Vec3 force);

private:
    friend class PhysicsSystem;
    PhysicsSystem* system = nullptr;
    bool hasBody = false;
    std::uint32_t body = 0;
    // Before the body exists (and between its removal and re-creation) the state waits here.
    Vec3 pendingVelocity;
    Vec3 pendingAngularVelocity;
    Vec3 pendingForce;
};

}  // namespace tt
