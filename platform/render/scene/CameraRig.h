// Keeps the camera behind its follow target: the position eases towards target + offset and
// the view looks at the target, raised by `lookHeight` and ahead by `lookAhead` along z.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Vec3.h"

namespace tt {

class CameraRig : public Component {
public:
    static constexpr const char* typeName = "CameraRig";
    const char* TypeName() const override { return typeName; }

    ObjectRef target;
    Vec3 offset{0.0f, 0.0f, 0.0f};
    float smoothTime = 0.15f;  ///< seconds to close most of the gap; 0 snaps
    float lookAhead = 8.0f;
    float lookHeight = -3.0f;

    void DescribeFields(FieldVisitor& visitor) override;
    void Start() override;
    void Update() override;
    /// Puts the camera at its place behind the target at once (a new framing, no easing in).
    void Snap() { Place(1.0f); }

private:
    void Place(float blend);
};

}  // namespace tt
