/*
 * The request is added to the engine's events before a device is looked up, so it is recorded even
 * when nothing can play it.
 */
#include "game/audio/Vibrations.h"

#include "platform/haptics/HapticsDevice.h"
#include "platform/core/Engine.h"

namespace tt {

void Vibrations::Request(HapticPreset preset) {
    Engine& engine = GetEngine();
    if (engine.Store().GetInt("VibrationEffectsStatusCount") != 0) {
        return;
    }
    engine.events.Add("haptic", HapticPresetName(preset));
    if (HapticsDevice* device = engine.Services().Find<HapticsDevice>()) {
        device->Play(preset);
    }
}

}  // namespace tt
