// Haptic feedback for game events. Each operation asks the haptics device for one preset,
// unless the player switched vibration off: the stored switch is read at every call.
#pragma once

#include "platform/core/Component.h"
#include "platform/haptics/HapticPreset.h"

namespace tt {

class Vibrations : public Component {
public:
    static constexpr const char* typeName = "Vibrations";
    const char* TypeName() const override { return typeName; }

    /// The plain vibration of the device.
    void ShakePhoneClassic() { Request(HapticPreset::Vibrate); }
    void ShakePhoneSelectionImpact() { Request(HapticPreset::Selection); }
    void ShakePhoneLightImpact() { Request(HapticPreset::LightImpact); }
    void ShakePhoneMediumImpact() { Request(HapticPreset::MediumImpact); }
    void ShakePhoneWarningImpact() { Request(HapticPreset::Warning); }
    void ShakePhoneSuccess() { Request(HapticPreset::Success); }
    void ShakePhoneFailure() { Request(HapticPreset::Failure); }

private:
    void Request(HapticPreset preset);
};

}  // namespace tt
