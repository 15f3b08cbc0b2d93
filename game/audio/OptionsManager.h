// The two switches of the options screen, sound effects and vibration, each shown by a tick
// (on) and a close mark (off) and kept in the store. The sound switch mutes or unmutes every
// source of the sound manager; the haptic operations read the vibration switch themselves.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace tt {

class OptionsManager : public Component {
public:
    static constexpr const char* typeName = "OptionsManager";
    const char* TypeName() const override { return typeName; }

    ObjectRef audioTickBtn;       ///< shown while sound is on
    ObjectRef audioCloseBtn;      ///< shown while sound is off
    ObjectRef vibrationTickBtn;   ///< shown while vibration is on
    ObjectRef vibrationCloseBtn;  ///< shown while vibration is off

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("audioTickBtn", audioTickBtn);
        visitor.Field("audioCloseBtn", audioCloseBtn);
        visitor.Field("vibrationTickBtn", vibrationTickBtn);
        visitor.Field("vibrationCloseBtn", vibrationCloseBtn);
    }
    void DescribeOperations(OperationList& operations) override {
        operations.Add("ChangeStatusOfSoundEffects", [this] { ChangeStatusOfSoundEffects(); });
        operations.Add("ChangeStatusOfVibrationEffects", [this] { ChangeStatusOfVibrationEffects(); });
    }
    void ValidateContent(ContentFaultReport& report) const override;
    void Start() override;

    /// Shows the stored sound switch and applies it to every sound's source.
    void SetInitialSoundEffectsStatus();
    /// Flips the sound switch and stores it.
    void ChangeStatusOfSoundEffects();
    /// Flips the vibration switch and stores it.
    void ChangeStatusOfVibrationEffects();

    /// 1 while sound is off.
    int MuteSoundEffectsCount() const { return muteSoundEffectsCount; }
    /// 1 while vibration is off.
    int DisableVibrationEffectsCount() const { return disableVibrationEffectsCount; }

private:
    void SetInitialVibrationEffectsStatus();
    void ApplySoundSwitch(bool isTickShown, bool isSoundOff);
    void ShowVibrationSwitch(bool isTickShown, bool isVibrationOff);

    int disableVibrationEffectsCount = 0;
    int muteSoundEffectsCount = 0;
};

}  // namespace tt
