// The browser's devices for a session: the IndexedDB store, Web Audio, the Vibration API.
#include "app/session/DeviceBackends.h"
#include "platform/audio/WebAudio.h"
#include "platform/haptics/WebVibration.h"
#include "platform/store/WebStore.h"

namespace tt {

OpenedStore OpenPlayerStore(const std::string& file) {
    WebStore::OpenResult opened = WebStore::Open(file);
    // Every write goes to IndexedDB at once: none waits to be tried again.
    return {std::move(opened.store), opened.warning, {}};
}

std::unique_ptr<AudioDevice> OpenOutputAudio(const std::filesystem::path& clipFolder, std::string* error) {
    return WebAudio::Open(clipFolder, error);
}

std::unique_ptr<AudioDevice> OpenLoopbackAudio(const std::filesystem::path&, int, std::string* error) {
    if (error != nullptr) {
        *error = "the browser build renders no mix into memory";
    }
    return nullptr;
}

std::unique_ptr<HapticsDevice> OpenDeviceHaptics(std::string* error) { return WebVibration::Create(error); }

}  // namespace tt
