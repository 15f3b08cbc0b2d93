#include "game/audio/Vibrations.h"

#include "game/audio/DeviceAccess.h"
#include "platform/core/Engine.h"

namespace tt {

void Vibrations::Request(HapticPreset preset) {
    Engine& engine = GetEngine();
    if (engine.Store().GetInt("VibrationEffectsStatusCount") != 0) {
        return;
    }
    engine.events.Add("haptic", HapticPresetName(preset));
    if (HapticsDevice* device = FindHapticsDevice(engine)) {
        device->Play(preset);
    }
}

}  // namespace tt
