// Where the player's store lives when the command line names no file.
#pragma once

#include <filesystem>

namespace tt {

/// The store file from the environment: `TOSSTIDE_STORE` (a file path) wins; else
/// `$XDG_DATA_HOME/tosstide/store.sqlite3` (an absolute XDG_DATA_HOME only, as XDG asks);
/// else `$HOME/.local/share/tosstide/store.sqlite3`, taking the home folder from the user
/// database when HOME is unset. Empty when none of these gives a place.
std::filesystem::path DefaultStorePath();

}  // namespace tt
