// The flags that anonymous rows of the ranking table draw from: images authored in content.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tt {

class Countries : public Component {
public:
    static constexpr const char* typeName = "Countries";
    const char* TypeName() const override { return typeName; }

    std::vector<AssetPath> flags;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("flags", flags); }
    void ValidateContent(ContentFaultReport& report) const override;
};

}  // namespace tt
