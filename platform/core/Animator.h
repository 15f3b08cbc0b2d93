// Animation controller: named boolean flags that the logic sets and the renderer reads.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace tt {

class Animator : public Component {
public:
    static constexpr const char* typeName = "Animator";
    const char* TypeName() const override { return typeName; }

    /// The flags the controller knows, all starting false; an unknown flag is added when set.
    std::vector<std::string> parameters;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("parameters", parameters); }
    /// Each flag by name with its value.
    void DescribeState(StateWriter& out) const override {
        for (const auto& [name, value] : flags) {
            out.Write(name, value);
        }
    }
    void Start() override {
        for (const auto& parameter : parameters) {
            flags.try_emplace(parameter, false);
        }
    }

    void SetBool(std::string_view flag, bool value) { flags[std::string(flag)] = value; }
    bool GetBool(std::string_view flag) const {
        const auto found = flags.find(std::string(flag));
        return found != flags.end() && found->second;
    }
    const std::map<std::string, bool>& Flags() const { return flags; }

private:
    std::map<std::string, bool> flags;
};

}  // namespace tt
