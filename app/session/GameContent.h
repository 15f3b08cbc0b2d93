// What a session plays from: every component type, and the content folder's library over
// them. Start-up makes it before the session and reads the play scene's files into it on a
// thread of its own while the window opens; sessions one after another in one process share
// it while its files stay the same, as one session shares it between its scene loads.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/content/ContentLibrary.h"
#include "platform/core/ComponentRegistry.h"

namespace tt {

/// The scene a session starts in.
inline constexpr const char* firstSceneName = "MainLevel";

struct GameContent {
    /// Registers every component type; reads nothing yet.
    explicit GameContent(const std::filesystem::path& contentDir);
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    /// The content of `contentDir` that the last session over it read, when no session holds
    /// it any more and none of its files changed since (ContentLibrary::IsUnchanged); otherwise
    /// a fresh one, kept for the next call. Everything a fresh one would check was checked
    /// when it was read, and its faults are reported again by every build. Its levels are read
    /// when first played (ReadLevelsWhenPlayed).
    static std::shared_ptr<GameContent> Shared(const std::filesystem::path& contentDir);

    /// Levels are read when first played instead of with the scene naming them all; each is
    /// checked in full then. Before the first read.
    void ReadLevelsWhenPlayed() { library.ReadOnFirstUse("levels/"); }

    ComponentRegistry registry;
    ContentLibrary library;  ///< over `registry`, declared after it
};

}  // namespace tt
