// The input script of the headless mode: pointer events, taps on widgets, typing and named
// calls, each at a frame.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tt {

struct ScriptEvent {
    enum class Kind { Press, Move, Release, Call, Tap, Text, Key };
    long long frame = 0;
    Kind kind = Kind::Press;
    float x = 0.0f;  ///< pixels from the left
    float y = 0.0f;  ///< pixels from the bottom
    std::string name;  ///< the operation of a call, the widget of a tap, the key of a key
    std::string text;  ///< what a text event types (UTF-8)
    int option = -1;   ///< a tap on this option of an open dropdown's list; -1 for the widget
};

/// The keys a script may press: the ones that edit text.
const std::vector<std::string>& ScriptKeys();

/// The operations a script may call, as the user interface would.
const std::vector<std::string>& ScriptCalls();

/// Reads a script file; throws std::runtime_error naming the file, the place and the fault.
/// Events come back in frame order (stable for one frame).
std::vector<ScriptEvent> LoadScript(const std::filesystem::path& file);
/// The same, from text (`source` names it in errors).
std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& source);

}  // namespace tt
