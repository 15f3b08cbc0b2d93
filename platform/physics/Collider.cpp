/*
 * Checks a collider's authored fields, translates its shape name for the physics code, and ties
 * its registration with the scene's physics system to its own start and destruction.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"

namespace tt {

void Collider::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("shape", shape);
    visitor.Field("center", center);
    visitor.Field("size", size);
    visitor.Field("radius", radius);
    visitor.Field("height", height);
    visitor.Field("isTrigger", isTrigger);
}

void Collider::ValidateContent(ContentFaultReport& report) const {
    if (shape != "box" && shape != "sphere" && shape != "capsule") {
        report.Fault("shape", "must be \"box\", \"sphere\" or \"capsule\", not \"" + shape + "\"");
    }
    // Written as a negated "above 0" so that a NaN extent is also reported.
    if (shape == "box" && !(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        report.Fault("size", "every extent must be above 0");
    }
    if (shape != "box" && !(radius > 0.0f)) {
        report.Fault("radius", "must be above 0");
    }
    // The height includes both caps: a radius of 0.5 needs at least 1.0, which leaves a sphere.
    if (shape == "capsule" && height < 2.0f * radius) {
        report.Fault("height", "must be at least twice the radius");
    }
}

ColliderShape Collider::Shape() const {
    if (shape == "sphere") {
        return ColliderShape::Sphere;
    }
    if (shape == "capsule") {
        return ColliderShape::Capsule;
    }
    // Unknown names, which ValidateContent reports, also end up as a box.
    return ColliderShape::Box;
}

void Collider::Start() {
    if (PhysicsSystem* physics = PhysicsSystem::Of(GetScene())) {
        physics->Register(*this);
    }
}

void Collider::OnDestroy() {
    if (system != nullptr) {
        system->Unregister(*this);
    }
}

}  // namespace tt
