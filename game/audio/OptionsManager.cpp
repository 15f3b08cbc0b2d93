/*
 * Keeps the sound and vibration switches in step between the store, two counters and the marks on
 * screen. In both counters 0 means on and 1 means off. Start reads the stored numbers and applies
 * them; after that each change operation flips its counter, updates the marks and writes the new
 * number back. The sound path also reaches the scene's AudioManager, while the vibration path ends
 * at the marks and the store.
 */
#include "game/audio/OptionsManager.h"

#include "game/audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tt {

namespace {

constexpr const char* soundKey = "SoundEffectsStatusCount";
constexpr const char* vibrationKey = "VibrationEffectsStatusCount";

// A reference that yields no object is passed over, so one missing mark does not keep the rest of
// a switch from being applied.
void Show(const ObjectRef& object, bool isShown) {
    if (SceneObject* shown = object.Get()) {
        shown->SetActive(isShown);
    }
}

}  // namespace

void OptionsManager::ValidateContent(ContentFaultReport& report) const {
    const std::pair<const char*, const ObjectRef*> marks[] = {{"audioTickBtn", &audioTickBtn},
                                                              {"audioCloseBtn", &audioCloseBtn},
                                                              {"vibrationTickBtn", &vibrationTickBtn},
                                                              {"vibrationCloseBtn", &vibrationCloseBtn}};
    for (const auto& [field, mark] : marks) {
        if (!*mark) {
            report.Fault(field, "the options need this mark of their switch");
        }
    }
}

void OptionsManager::Start() {
    SetInitialSoundEffectsStatus();
    SetInitialVibrationEffectsStatus();
}

void OptionsManager::SetInitialSoundEffectsStatus() {
    muteSoundEffectsCount = GetEngine().Store().GetInt(soundKey);
    if (muteSoundEffectsCount == 1) {
        ApplySoundSwitch(false, true);
    } else {
        ApplySoundSwitch(true, false);
    }
}

void OptionsManager::SetInitialVibrationEffectsStatus() {
    disableVibrationEffectsCount = GetEngine().Store().GetInt(vibrationKey);
    if (disableVibrationEffectsCount == 1) {
        ShowVibrationSwitch(false, true);
    } else {
        ShowVibrationSwitch(true, false);
    }
}

void OptionsManager::ChangeStatusOfSoundEffects() {
    // The counter in memory decides the direction, not the store: 0 becomes 1 and mutes, a nonzero
    // value becomes 0 and unmutes.
    if (muteSoundEffectsCount != 0) {
        ApplySoundSwitch(true, false);
        muteSoundEffectsCount = 0;
    } else {
        ApplySoundSwitch(false, true);
        muteSoundEffectsCount = 1;
    }
    GetEngine().Store().SetInt(soundKey, muteSoundEffectsCount);
}

void OptionsManager::ChangeStatusOfVibrationEffects() {
    if (disableVibrationEffectsCount != 0) {
        ShowVibrationSwitch(true, false);
        disableVibrationEffectsCount = 0;
    } else {
        ShowVibrationSwitch(false, true);
        disableVibrationEffectsCount = 1;
    }
    GetEngine().Store().SetInt(vibrationKey, disableVibrationEffectsCount);
}

void OptionsManager::ApplySoundSwitch(bool isTickShown, bool isSoundOff) {
    Show(audioTickBtn, isTickShown);
    Show(audioCloseBtn, isSoundOff);
    if (AudioManager* audio = AudioManager::Find(GetScene())) {
        for (Sound& sound : audio->sounds) {
            // A sound that has no source at this moment is skipped, and its mute state stays as it
            // is until the switch is applied again.
            if (sound.source) {
                sound.source->SetMute(isSoundOff);
            }
        }
    }
}

void OptionsManager::ShowVibrationSwitch(bool isTickShown, bool isVibrationOff) {
    Show(vibrationTickBtn, isTickShown);
    Show(vibrationCloseBtn, isVibrationOff);
}

}  // namespace tt
