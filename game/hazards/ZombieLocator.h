// Keeps the children of its object spread evenly on a horizontal circle around it.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class ZombieLocator : public Component {
public:
    static constexpr const char* typeName = "ZombieLocator";
    const char* TypeName() const override { return typeName; }

    float radius = 1.0f;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("radius", radius); }
    /// Child i of n goes to angle 2 pi i / n from +x towards +z, at height 0; re-spaced every
    /// frame, so children added or removed at run time follow at once.
    void Update() override;
};

}  // namespace tt
