// The physical shape of an object: a box, sphere or capsule, solid or a trigger volume.
// With a Rigidbody on the same object it moves under physics; without one it is moved only by
// the logic (tweens, parents) and pushes what it meets.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace tt {

class PhysicsSystem;

class Collider : public Component {
public:
    static constexpr const char* typeName = "Collider";
    const char* TypeName() const override { return typeName; }

    std::string shape = "box";  ///< "box", "sphere" or "capsule"
    Vec3 center;
    Vec3 size = Vec3::One();  ///< box: full extents before the object's scale
    float radius = 0.5f;      ///< sphere and capsule
    float height = 2.0f;      ///< capsule, along its local y, caps included
    bool isTrigger = false;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    void Start() override;
    void OnDestroy() override;

    bool IsTrigger() const { return isTrigger; }
    /// Solid or trigger from the next physics step on.
    void SetTrigger(bool isOn) { isTrigger = isOn; }
    ColliderShape Shape() const;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system = nullptr;
    std::uint64_t physicsId = 0;  // its entry's user id in that system
};

}  // namespace tt
