/*
 * Opens the desktop's SQLite store, OpenAL devices and SDL rumble behind the interfaces a session
 * uses.
 */
#include <cstdio>

#include "app/session/DeviceBackends.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/haptics/SdlRumble.h"
#include "platform/store/SqliteStore.h"

namespace tt {

OpenedStore OpenPlayerStore(const std::string& file) {
    auto opened = SqliteStore::Open(file);
    opened.store->noticeSink = [](std::string_view line) {
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "tosstide: %.*s\n", static_cast<int>(line.size()), line.data());
    };
    // Taken before the move below empties `opened.store`; the retry closure keeps this bare
    // pointer, so it must not be called after the store is gone.
    SqliteStore* sqlite = opened.store.get();
    return {std::move(opened.store), opened.warning, [sqlite] {
                if (sqlite->PendingWrites() > 0) {
                    sqlite->RetryPendingWrites();
                }
            }};
}

std::unique_ptr<AudioDevice> OpenOutputAudio(const std::filesystem::path& clipFolder, std::string* error) {
    return OpenAlAudio::OpenDefault(clipFolder, error);
}

std::unique_ptr<AudioDevice> OpenLoopbackAudio(const std::filesystem::path& clipFolder, int sampleRate, std::string* error) {
    return OpenAlAudio::OpenLoopback(clipFolder, sampleRate, error);
}

std::unique_ptr<HapticsDevice> OpenDeviceHaptics(std::string* error) { return SdlRumble::Create(error); }

}  // namespace tt
