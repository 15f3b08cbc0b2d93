// What a session plays from: every component type, and the content folder's library over
// them. Start-up makes it before the session and reads the play scene's files into it on a
// thread of its own while the window opens.
#pragma once

#include <filesystem>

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

    ComponentRegistry registry;
    ContentLibrary library;  ///< over `registry`, declared after it
};

}  // namespace tt
