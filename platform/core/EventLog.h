// What happened in a frame that is not scene state: sounds, haptics, log lines, scene loads.
// The headless dump writes it out; the diagnostic log also goes to an optional sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

struct FrameEvent {
    std::string kind;  ///< "sound", "soundStop", "haptic", "log", "sceneLoad", ...
    std::string name;  ///< the sound, preset, scene name or log text
};

class EventLog {
public:
    void Add(std::string_view kind, std::string_view name) { events.push_back({std::string(kind), std::string(name)}); }
    /// The diagnostic log: recorded as an event and handed to the sink, if any.
    void Log(std::string_view line) {
        Add("log", line);
        if (logSink) {
            logSink(line);
        }
    }
    const std::vector<FrameEvent>& Events() const { return events; }
    void Clear() { events.clear(); }

    std::function<void(std::string_view)> logSink;

private:
    std::vector<FrameEvent> events;
};

}  // namespace tt
