// Haptic feedback on the recording device: every operation asks for its own preset while
// vibration is on (the key absent or 0), and none asks for anything for any other stored value.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/audio/Vibrations.h"
#include "game/player/PlayerController.h"

namespace tt::test {
namespace {

using VibrationsTest = GameFixture;

// Runs seven operations under five stored values on one loaded level. The level is not loaded
// again when the value changes, so each operation has to follow the store as it is at the time of
// the call.
TEST_F(VibrationsTest, EveryOperationPlaysItsPresetOnlyWhileVibrationIsOn) {
    struct Operation {
        // A pointer to the member function, so that one loop can call all the operations on the
        // same component.
        void (Vibrations::*call)();
        HapticPreset preset;
        const char* name;
    };
    const Operation operations[] = {
        {&Vibrations::ShakePhoneClassic, HapticPreset::Vibrate, "vibrate"},
        {&Vibrations::ShakePhoneSelectionImpact, HapticPreset::Selection, "selection"},
        {&Vibrations::ShakePhoneLightImpact, HapticPreset::LightImpact, "lightImpact"},
        {&Vibrations::ShakePhoneMediumImpact, HapticPreset::MediumImpact, "mediumImpact"},
        {&Vibrations::ShakePhoneWarningImpact, HapticPreset::Warning, "warning"},
        {&Vibrations::ShakePhoneSuccess, HapticPreset::Success, "success"},
        {&Vibrations::ShakePhoneFailure, HapticPreset::Failure, "failure"},
    };
    const std::optional<int> stored[] = {std::nullopt, 0, 1, 2, -1};
    Load(LevelLayout{});
    Vibrations& vibrations = *scene().FindObjectOfType<Vibrations>();
    for (const std::optional<int>& value : stored) {
        // An absent key counts as 0, which is on. The stored 1, 2 and -1 all count as off.
        const bool isOn = value.value_or(0) == 0;
        if (value) {
            store.SetInt("VibrationEffectsStatusCount", *value);
        } else {
            store.DeleteKey("VibrationEffectsStatusCount");
        }
        for (const Operation& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + " with the key " + (value ? std::to_string(*value) : "absent"));
            // Both records are emptied before each call, so the comparisons below see one
            // operation only and also catch an extra preset.
            haptics.Clear();
            ClearEvents();
            (vibrations.*operation.call)();
            if (isOn) {
                EXPECT_EQ(haptics.Played(), std::vector<HapticPreset>{operation.preset});
                // The event log must hold this one entry and no other, for example
                // "haptic:selection" for the selection operation.
                EXPECT_EQ(EventNames(), std::vector<std::string>{std::string("haptic:") + operation.name});
            } else {
                EXPECT_TRUE(haptics.Played().empty());
                EXPECT_TRUE(EventNames().empty());
            }
        }
    }
}

// The key is never written here, so this is a player's first throw with the setting untouched.
TEST_F(VibrationsTest, AThrowWithTheKeyAbsentIsALightImpact) {
    Play(LevelLayout{});
    // Drops whatever the start of the level asked for, so the list below belongs to the throw.
    haptics.Clear();
    Drag({500, 300, 0}, {500, 600, 0});
    // Without a real throw, a wrong haptic result would say nothing about the rule, so the throw
    // is made sure of first.
    ASSERT_TRUE(player().animator->GetBool("isThrown"));
    EXPECT_EQ(haptics.Played(), std::vector<HapticPreset>{HapticPreset::LightImpact});
}

}  // namespace
}  // namespace tt::test
