// The input script of the headless mode: pointer events and named calls, each at a frame.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tt {

struct ScriptEvent {
    enum class Kind { Press, Move, Release, Call, Button };
    long long frame = 0;
    Kind kind = Kind::Press;
    float x = 0.0f;  ///< pixels from the left
    float y = 0.0f;  ///< pixels from the bottom
    std::string name;  ///< the operation of a call, the object of a button
};

/// The operations a script may call, as the user interface would.
const std::vector<std::string>& ScriptCalls();

/// Reads a script file; throws std::runtime_error naming the file, the place and the fault.
/// Events come back in frame order (stable for one frame).
std::vector<ScriptEvent> LoadScript(const std::filesystem::path& file);
/// The same, from text (`source` names it in errors).
std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& source);

}  // namespace tt
