/*
 * Forwards velocity, gravity and force calls to the physics world while a body exists, and keeps
 * velocities and forces in the pending members while none does. Each of these methods chooses its
 * path by hasBody, and system and body are used only when it is true.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"

namespace tt {

void Rigidbody::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("mass", mass);
    visitor.Field("useGravity", useGravity);
    visitor.Field("isKinematic", isKinematic);
    visitor.Field("freezeRotation", freezeRotation);
    visitor.Field("drag", drag);
    visitor.Field("angularDrag", angularDrag);
    visitor.Field("friction", friction);
    visitor.Field("bounciness", bounciness);
}

void Rigidbody::ValidateContent(ContentFaultReport& report) const {
    // Negated so that NaN, which fails every comparison, is reported along with zero and negative
    // masses.
    if (!(mass > 0.0f)) {
        report.Fault("mass", "must be above 0");
    }
    if (drag < 0.0f) {
        report.Fault("drag", "must not be negative");
    }
}

Vec3 Rigidbody::Velocity() const { return hasBody ? system->World().Velocity(body) : pendingVelocity; }

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (hasBody) {
        system->World().SetVelocity(body, velocity);
    } else {
        pendingVelocity = velocity;
    }
}

Vec3 Rigidbody::AngularVelocity() const { return hasBody ? system->World().AngularVelocity(body) : pendingAngularVelocity; }

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (hasBody) {
        system->World().SetAngularVelocity(body, velocity);
    } else {
        pendingAngularVelocity = velocity;
    }
}

void Rigidbody::SetUseGravity(bool isOn) {
    // The field is kept current in both cases, so no pending copy is needed.
    useGravity = isOn;
    if (hasBody) {
        system->World().SetUseGravity(body, isOn);
    }
}

void Rigidbody::AddForce(Vec3 force) {
    if (hasBody) {
        system->World().AddForce(body, force);
    } else {
        // Adds up like forces given to the world before one step, whereas a pending velocity is
        // overwritten.
        pendingForce += force;
    }
}

}  // namespace tt
