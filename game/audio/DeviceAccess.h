// How the sound and haptic components reach the devices the executable gives the engine, and
// how the executable gives them: the one place that knows where the engine keeps them.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsDevice.h"

namespace tt {

/// The engine's audio device, or null when it has none.
inline AudioDevice* FindAudioDevice(const Engine& engine) { return static_cast<AudioDevice*>(engine.audioDevice); }
/// The engine's haptics device, or null when presets go nowhere.
inline HapticsDevice* FindHapticsDevice(const Engine& engine) {
    return static_cast<HapticsDevice*>(engine.hapticsDevice);
}
/// Gives the engine its devices (either may be null); both must outlive the engine's scenes.
inline void ProvideDevices(Engine& engine, AudioDevice* audio, HapticsDevice* haptics) {
    engine.audioDevice = audio;
    engine.hapticsDevice = haptics;
}

}  // namespace tt
