// The platform's own devices for a session: the player's store, the sound output and the
// haptics. The desktop build opens SQLite, OpenAL Soft and SDL's rumble; the browser build
// its IndexedDB store, Web Audio and the Vibration API. Chosen at build time.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/core/KeyValueStore.h"
#include "platform/haptics/HapticsDevice.h"

namespace tt {

struct OpenedStore {
    std::unique_ptr<KeyValueStore> store;
    std::string warning;  ///< a bad store kept aside, or why progress will not be kept
    /// Tries again the writes that found the store busy (a file locked by another program);
    /// empty where writes never wait.
    std::function<void()> retryPendingWrites;
};

/// The player's store at `file` (the browser build keeps it under that name in IndexedDB).
OpenedStore OpenPlayerStore(const std::string& file);
/// The output device; null, with the reason in `error`, when there is none.
std::unique_ptr<AudioDevice> OpenOutputAudio(const std::filesystem::path& clipFolder, std::string* error);
/// A device that renders the mix into memory; null, with the reason, where there is none.
std::unique_ptr<AudioDevice> OpenLoopbackAudio(const std::filesystem::path& clipFolder, int sampleRate, std::string* error);
/// The device's own haptics; null, with the reason, when there are none.
std::unique_ptr<HapticsDevice> OpenDeviceHaptics(std::string* error);

}  // namespace tt
