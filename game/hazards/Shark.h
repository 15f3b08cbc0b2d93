// The shark of water levels: it hunts the lowest character.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tt {

class Shark : public Component {
public:
    static constexpr const char* typeName = "Shark";
    const char* TypeName() const override { return typeName; }

    std::vector<ObjectRef> targets;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("targets", targets); }

    /// Adds the scene's player character to the characters the shark may hunt.
    void AddPlayerIntoTargets();
};

}  // namespace tt
