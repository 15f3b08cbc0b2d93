// The options `sim` and `play` share (frame time, seed, level, store, script, autoplay, solo,
// content), declared and read in one place so that both modes take and refuse them alike.
#pragma once

#include <string>

#include "app/Options.h"
#include "app/session/GameSession.h"

namespace tt {

/// The help lines that differ between the modes.
struct SessionOptionHelp {
    std::string dt = "frame time (default 1/60)";
    std::string script = "JSON input script of pointer events and calls";
    std::string autoplay = "a bot plays the player's side with the pointer";
    std::string store = "SQLite store file (default: a fresh in-memory store)";
};

void AddSessionOptions(Options& options, const SessionOptionHelp& help);
/// Reads the shared options into `session`; the store is `defaultStore` unless given. Throws
/// OptionError with what is wrong.
void ReadSessionOptions(const Options& options, const std::string& defaultStore, SessionConfig& session);

}  // namespace tt
