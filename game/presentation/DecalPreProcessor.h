// Beside a decal: at its start-up gives the decal a small random offset from its surface, so
// that decals placed at one spot lie at slightly different distances.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class DecalPreProcessor : public Component {
public:
    static constexpr const char* typeName = "DecalPreProcessor";
    const char* TypeName() const override { return typeName; }

    /// The offset's bounds, in scene units.
    static constexpr float minOffset = 0.0001f;
    static constexpr float maxOffset = 0.001f;

    void ValidateContent(ContentFaultReport& report) const override;
    void Start() override;
};

}  // namespace tt
