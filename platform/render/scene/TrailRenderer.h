// A short trail behind a moving object: where it was over the last `time` seconds of game time,
// drawn as a see-through ribbon. Only for the eye.
#pragma once

#include <deque>
#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace tt {

class TrailRenderer : public Component {
public:
    static constexpr const char* typeName = "TrailRenderer";
    const char* TypeName() const override { return typeName; }

    float time = 0.2f;   ///< seconds of path it keeps
    float width = 0.2f;  ///< at the head
    ColorRgba color{1.0f, 1.0f, 1.0f, 0.5f};

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("time", time);
        visitor.Field("width", width);
        visitor.Field("color", color);
    }
    void ValidateContent(ContentFaultReport& report) const override;
    void Start() override;
    void Update() override;

    /// The kept positions from the oldest to the newest; fewer than two while it rests.
    std::vector<Vec3> Points() const;

private:
    struct Sample {
        Vec3 position;
        double at = 0.0;
    };
    std::deque<Sample> samples;
};

}  // namespace tt
