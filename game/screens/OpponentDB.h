// The built-in table of opponents' nicknames: 192 invented gamer handles and first names.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Component.h"

namespace tt {

class OpponentDB : public Component {
public:
    static constexpr const char* typeName = "OpponentDB";
    const char* TypeName() const override { return typeName; }

    static const std::array<std::string_view, 192> nicknames;
};

}  // namespace tt
