// Splashes where a ball or a character goes into the water: each frame it compares their
// heights with the water's surface and sets off a splash where one went from above to below,
// sized by how fast it went in. It only reads the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace tt {

class Ball;

class WaterSplashes : public Component {
public:
    static constexpr const char* typeName = "WaterSplashes";
    const char* TypeName() const override { return typeName; }

    /// The water body; its height is the surface. Nothing splashes while it is hidden.
    ObjectRef water;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("water", water); }
    void ValidateContent(ContentFaultReport& report) const override;
    void Update() override;

private:
    struct Watched {
        ObjectRef object;
        const Ball* ball = nullptr;  ///< on `object`; a caught ball does not splash
        Vec3 position;
        float height = 0.0f;  ///< over the surface, at the last frame
        bool hasHeight = false;
    };
    /// The balls and characters now in the scene, keeping what was known of each.
    void Collect();

    std::vector<Watched> watched;
    std::vector<Watched> found;  // Collect's work list, kept to spare allocations
    std::uint64_t collectedAt = 0;
};

}  // namespace tt
