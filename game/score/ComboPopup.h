// The look of a combo pop-up over its short life: it turns to face the main camera, drifts
// upwards and fades out, its labels and pictures reaching transparency at the end of `lifetime`.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class ComboPopup : public Component {
public:
    static constexpr const char* typeName = "ComboPopup";
    const char* TypeName() const override { return typeName; }

    float lifetime = 0.99f;  ///< seconds, the time its routine keeps it
    float riseSpeed = 1.0f;  ///< world units per second

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// Its name, text, place and opacity, and for a message its emoji (null when hidden).
    void DescribeState(StateWriter& out) const override;
    void Start() override;
    void Update() override;

    /// The opacity at this age: 1 at first, 0 at the end of its life.
    float Opacity() const;
    float Age() const { return age; }

private:
    void FaceCamera();
    void ApplyOpacity();

    float age = 0.0f;
};

}  // namespace tt
