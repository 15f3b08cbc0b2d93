// Haptic presets of the game, reported as frame events (the device output joins later).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace tt {

class Vibrations : public Component {
public:
    static constexpr const char* typeName = "Vibrations";
    const char* TypeName() const override { return typeName; }

    void ShakePhoneLightImpact() { Emit("lightImpact"); }
    void ShakePhoneMediumImpact() { Emit("mediumImpact"); }
    void ShakePhoneSuccess() { Emit("success"); }
    void ShakePhoneFailure() { Emit("failure"); }
    void ShakePhoneWarning() { Emit("warning"); }

private:
    void Emit(const char* preset) { GetEngine().events.Add("haptic", preset); }
};

}  // namespace tt
