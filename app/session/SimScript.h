// The input script of the headless mode: pointer events, taps on widgets, typing and named
// calls, each at a frame. A script is a JSON list of events, or an object that also says how its
// run was made (what `play --record` writes): the events, each frame's time step, the level,
// seed, screen and store it began with, and the content hash of its level file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tt {

struct ScriptEvent {
    enum class Kind { Press, Move, Release, Call, Tap, Text, Key };
    long long frame = 0;
    Kind kind = Kind::Press;
    float x = 0.0f;  ///< pixels from the left
    float y = 0.0f;  ///< pixels from the bottom
    /// The operation of a call ("Type.Operation", or a name only one type offers), the widget of
    /// a tap, the key of a key.
    std::string name;
    std::string text;    ///< what a text event types (UTF-8)
    int option = -1;     ///< a tap on this option of an open dropdown's list; -1 for the widget
    std::string target;  ///< a call on the object at this path ("UI/Popups/WheelPanel"); empty: the shown one
};

/// The run a recorded script came from; what is absent leaves the command line's choice be.
struct ScriptRun {
    std::optional<int> level;
    std::optional<unsigned long long> seed;
    std::optional<std::pair<int, int>> screen;  ///< width, height in pixels
    std::optional<bool> isSolo;
    std::optional<bool> isNoStart;
    std::optional<long long> frames;
    /// Store keys as the run found them before the scene loaded.
    std::vector<std::pair<std::string, std::variant<int, std::string>>> store;
    std::string levelFile;    ///< the level template played, like "levels/04"
    std::string contentHash;  ///< of that file, as ContentFileHash gives it
};

struct Script {
    std::vector<ScriptEvent> events;  ///< in frame order (stable for one frame)
    std::vector<float> frameTimes;    ///< frame i takes entry i; empty: the fixed frame time
    ScriptRun run;
};

/// The keys a script may press: the ones that edit text, and the back key.
const std::vector<std::string>& ScriptKeys();

/// Reads a script file; throws std::runtime_error naming the file, the place and the fault.
Script LoadScriptFile(const std::filesystem::path& file);
/// The same, from text (`source` names it in errors).
Script ParseScriptText(const std::string& text, const std::string& source);

/// Only the events of a script file (either form), in frame order (stable for one frame).
std::vector<ScriptEvent> LoadScript(const std::filesystem::path& file);
std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& source);

}  // namespace tt
