#include "app/session/GameContent.h"

#include <mutex>

#include "app/session/ComponentTypes.h"

namespace tt {

namespace {

const ComponentRegistry& Registered(ComponentRegistry& registry) {
    RegisterAllComponents(registry);
    return registry;
}

}  // namespace

GameContent::GameContent(const std::filesystem::path& contentDir) : library(contentDir, Registered(registry)) {}

std::shared_ptr<GameContent> GameContent::Shared(const std::filesystem::path& contentDir) {
    static std::mutex mutex;
    static std::filesystem::path keptDir;
    static std::shared_ptr<GameContent> kept;
    const std::lock_guard lock(mutex);
    // In use by a live session (perhaps on another thread): a library is for one at a time.
    if (kept != nullptr && kept.use_count() == 1 && keptDir == contentDir && kept->library.IsUnchanged()) {
        return kept;
    }
    kept = std::make_shared<GameContent>(contentDir);
    // A session plays one level at a time: reading all of them made most of a short run's cost.
    kept->ReadLevelsWhenPlayed();
    keptDir = contentDir;
    return kept;
}

}  // namespace tt
