// Clips what lies below it to its own rectangle: a scrolling list shows only the rows inside
// its panel, and presses outside the rectangle do not reach the clipped widgets. Masks inside
// masks clip to the part both share.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class RectMask : public Component {
public:
    static constexpr const char* typeName = "RectMask";
    const char* TypeName() const override { return typeName; }

    void ValidateContent(ContentFaultReport& report) const override;
};

}  // namespace tt
