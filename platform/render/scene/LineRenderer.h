// A polyline in world space. Zero points draws nothing.
#pragma once

#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"

namespace tt {

class LineRenderer : public Component {
public:
    static constexpr const char* typeName = "LineRenderer";
    const char* TypeName() const override { return typeName; }

    ColorRgba color{1.0f, 1.0f, 1.0f, 0.9f};
    float width = 0.12f;
    bool isDotted = true;

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("color", color);
        visitor.Field("width", width);
        visitor.Field("isDotted", isDotted);
        visitor.Field("positions", positions);
    }

    std::size_t PositionCount() const { return positions.size(); }
    /// Keeps the first `count` points (new ones at the origin).
    void SetPositionCount(std::size_t count) { positions.resize(count); }
    void SetPositions(const std::vector<Vec3>& points) { positions = points; }
    const std::vector<Vec3>& Positions() const { return positions; }

private:
    std::vector<Vec3> positions;
};

}  // namespace tt
