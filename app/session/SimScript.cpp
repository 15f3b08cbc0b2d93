/*
 * Turns the text of an input script into events sorted by frame, plus whatever a recording says of
 * its run. ParseScriptText picks the form: a bare list goes straight to ParseEvents, while an
 * object goes to ParseRecorded, which calls ParseEvents for its list and then reads the settings.
 * The file loaders read the text first and pass the file's path along as the source for error
 * messages. The first fault found is thrown, so a caller gets a whole script or none.
 */
#include "app/session/SimScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "app/session/ComponentTypes.h"
#include "platform/content/JsonInput.h"
#include "platform/ui/UiOperation.h"

namespace tt {

namespace {

// A script is a list of flat events, or an object holding one: anything deeper is not a script.
constexpr int maxScriptJsonDepth = 4;
// Far outside any screen, still well inside a float's range for the math behind a throw.
constexpr double maxPointerPixels = 1.0e6;

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. ParseEvents matches names against it exactly, case included, and lists it in its error
// texts.
const std::vector<std::string>& ScriptKeys() {
    static const std::vector<std::string> keys = {"Backspace", "Return", "Back"};
    return keys;
}

namespace {

// Builds the exception but does not throw it; callers write "throw fault(...)". With source
// "run.json", path "/events/3/x" and a message, the text reads "run.json: /events/3/x: message".
struct Faults {
    std::string source;
    std::runtime_error operator()(const std::string& path, const std::string& message) const {
        return std::runtime_error(source + ": " + path + ": " + message);
    }
};

// `base` is the place of the list in the document: empty for a bare list, "/events" for the object
// form. The third entry's frame is then reported at "/2/frame" or "/events/2/frame".
std::vector<ScriptEvent> ParseEvents(const Json& document, const std::string& base, const Faults& fault) {
    std::vector<ScriptEvent> events;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const std::string at = base + "/" + std::to_string(i);
        const Json& entry = document[i];
        if (!entry.is_object()) {
            throw fault(at, "an event is an object with \"frame\" and \"type\"");
        }
        // Refuses misspelled keys instead of ignoring them. The check does not depend on the
        // event's type: a key that belongs to another type passes here and is not read below.
        for (const auto& [key, value] : entry.items()) {
            (void)value;
            if (key != "frame" && key != "type" && key != "x" && key != "y" && key != "name" && key != "text" &&
                key != "option" && key != "target") {
                throw fault(at + "/" + key, "unknown key");
            }
        }
        // The order matters: the key must be there before it is looked up, and be an integer
        // before it is read as one. 2.5 and "3" are refused, 0 is accepted.
        if (!entry.contains("frame") || !entry["frame"].is_number_integer() || entry["frame"].get<long long>() < 0) {
            throw fault(at + "/frame", "needs a frame number, 0 or more");
        }
        if (!entry.contains("type") || !entry["type"].is_string()) {
            throw fault(at + "/type", "needs a type: press, move, release, tap, text, key or call");
        }
        ScriptEvent event;
        event.frame = entry["frame"].get<long long>();
        const std::string type = entry["type"].get<std::string>();
        if (type == "call") {
            event.kind = ScriptEvent::Kind::Call;
            if (!entry.contains("name") || !entry["name"].is_string()) {
                throw fault(at + "/name", "a call needs the name of an operation");
            }
            event.name = entry["name"].get<std::string>();
            // Resolved here just to prove the name, so a call that cannot be resolved fails while
            // the script loads and not at its frame. The result is dropped; the event keeps the
            // name as written.
            if (std::string why; ResolveOperation(event.name, GameOperations(), &why).empty()) {
                throw fault(at + "/name", why);
            }
            if (entry.contains("target")) {
                // An empty path is refused because an empty target in ScriptEvent already means
                // the shown object. Leaving the key out is the way to ask for that.
                if (!entry["target"].is_string() || entry["target"].get<std::string>().empty()) {
                    throw fault(at + "/target", "needs the path of the object to call it on, like \"UI/Popups/WheelPanel\"");
                }
                event.target = entry["target"].get<std::string>();
            }
        } else if (type == "tap") {
            event.kind = ScriptEvent::Kind::Tap;
            if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty()) {
                throw fault(at + "/name", "a tap needs the name of a widget");
            }
            event.name = entry["name"].get<std::string>();
            if (entry.contains("option")) {
                // Compared as a 64-bit number before it is narrowed, so the upper bound also keeps
                // the read into an int in range. Without the key, option stays -1, which means the
                // widget itself.
                if (!entry["option"].is_number_integer() || entry["option"].get<long long>() < 0 ||
                    entry["option"].get<long long>() > 1000000) {
                    throw fault(at + "/option", "needs the index of an option, 0 or more");
                }
                event.option = entry["option"].get<int>();
            }
        } else if (type == "text") {
            event.kind = ScriptEvent::Kind::Text;
            // Unlike a tap's name, the text may be an empty string.
            if (!entry.contains("text") || !entry["text"].is_string()) {
                throw fault(at + "/text", "a text event needs the text it types");
            }
            event.text = entry["text"].get<std::string>();
        } else if (type == "key") {
            event.kind = ScriptEvent::Kind::Key;
            const auto& keys = ScriptKeys();
            if (!entry.contains("name") || !entry["name"].is_string()) {
                throw fault(at + "/name", "a key event needs the key's name (" + JoinNames(keys) + ")");
            }
            event.name = entry["name"].get<std::string>();
            if (std::find(keys.begin(), keys.end(), event.name) == keys.end()) {
                throw fault(at + "/name", "unknown key \"" + event.name + "\" (known: " + JoinNames(keys) + ")");
            }
        } else if (type == "press" || type == "move" || type == "release") {
            event.kind = type == "press"  ? ScriptEvent::Kind::Press
                         : type == "move" ? ScriptEvent::Kind::Move
                                          : ScriptEvent::Kind::Release;
            // Both axes are checked before either is stored, so the reads after the loop can rely
            // on two numbers in range.
            for (const char* axis : {"x", "y"}) {
                if (!entry.contains(axis) || !entry[axis].is_number()) {
                    throw fault(at + "/" + axis, std::string("a pointer event needs ") + axis + " in pixels");
                }
                // Written as a negated "at most" so that a NaN, which fails every comparison, is
                // refused too. Negative positions are allowed: -1000000 passes, -1000001 does not.
                if (const double pixels = entry[axis].get<double>(); !(std::abs(pixels) <= maxPointerPixels)) {
                    throw fault(at + "/" + axis, entry[axis].dump() + " pixels is not a pointer position (at most " +
                                                     Json(maxPointerPixels).dump() + " either way)");
                }
            }
            event.x = static_cast<float>(entry["x"].get<double>());
            event.y = static_cast<float>(entry["y"].get<double>());
        } else {
            throw fault(at + "/type", "unknown type \"" + type + "\" (press, move, release, tap, text, key or call)");
        }
        events.push_back(event);
    }
    // Has to be stable: a press and a release on the same frame must keep the order they were
    // written in. Frames 5, 2, 5 become 2, then the first 5, then the second. Sorting comes last,
    // so the indices in the errors above are those of the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

// The key must be present, which callers check first with contains. Both bounds are inclusive and
// compared as 64-bit values, so a caller that passes the limits of a narrower type can cast the
// result without loss.
long long WholeNumber(const Json& run, const char* key, long long low, long long high, const Faults& fault) {
    const Json& value = run[key];
    if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high) {
        throw fault(std::string("/") + key,
                    "needs a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return value.get<long long>();
}

// Like WholeNumber, expects the key to be present. Just the JSON values true and false pass; 0, 1
// and "true" are refused.
bool Flag(const Json& run, const char* key, const Faults& fault) {
    if (!run[key].is_boolean()) {
        throw fault(std::string("/") + key, "needs true or false");
    }
    return run[key].get<bool>();
}

/// The object form: the events and what the recording says of its run.
Script ParseRecorded(const Json& document, const Faults& fault) {
    // A new key has to be added here, in the message below and in a branch that reads it;
    // otherwise it is refused as unknown or accepted without effect.
    static const std::vector<std::string> keys = {"events", "frameTimes", "level",  "seed",  "screen",
                                                  "solo",   "noStart",    "frames", "store", "content"};
    for (const auto& [key, value] : document.items()) {
        (void)value;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            throw fault("/" + key,
                        "unknown key (a script object has events, frameTimes, level, seed, screen, solo, "
                        "noStart, frames, store and content)");
        }
    }
    // The one key the object form requires. An empty list is accepted.
    if (!document.contains("events") || !document["events"].is_array()) {
        throw fault("/events", "needs the list of events");
    }
    Script script;
    script.events = ParseEvents(document["events"], "/events", fault);
    if (document.contains("frameTimes")) {
        const Json& times = document["frameTimes"];
        if (!times.is_array()) {
            throw fault("/frameTimes", "needs a list of frame times in seconds");
        }
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Both ends are allowed, so a frame of 0 seconds passes. The negated comparison
            // refuses NaN as well.
            if (!times[i].is_number() || !(times[i].get<double>() >= 0.0) || times[i].get<double>() > 1.0) {
                throw fault("/frameTimes/" + std::to_string(i), "needs a frame time from 0 to 1 second");
            }
            script.frameTimes.push_back(times[i].get<float>());
        }
    }
    // A reference into the script being returned. Keys left out leave their optional empty, and
    // ApplyScriptRun then keeps the setting the command line or the defaults gave.
    ScriptRun& run = script.run;
    if (document.contains("level")) {
        run.level = static_cast<int>(WholeNumber(document, "level", 0, INT32_MAX, fault));
    }
    if (document.contains("seed")) {
        // The range stops at the largest signed 64-bit value, so the cast to unsigned leaves the
        // number unchanged.
        run.seed = static_cast<unsigned long long>(WholeNumber(document, "seed", 0, INT64_MAX, fault));
    }
    if (document.contains("screen")) {
        const Json& screen = document["screen"];
        // The size is tested before the elements are looked at, and their type before their range.
        // The limit of 100000, the same as for --screen, also keeps the reads into int in range.
        if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() || !screen[1].is_number_integer() ||
            screen[0].get<long long>() < 1 || screen[1].get<long long>() < 1 || screen[0].get<long long>() > 100000 ||
            screen[1].get<long long>() > 100000) {
            throw fault("/screen", "needs [width, height] in pixels, each 1 to 100000");
        }
        run.screen = std::pair{screen[0].get<int>(), screen[1].get<int>()};
    }
    if (document.contains("solo")) {
        run.isSolo = Flag(document, "solo", fault);
    }
    if (document.contains("noStart")) {
        run.isNoStart = Flag(document, "noStart", fault);
    }
    if (document.contains("frames")) {
        run.frames = WholeNumber(document, "frames", 0, INT64_MAX, fault);
    }
    if (document.contains("store")) {
        const Json& store = document["store"];
        if (!store.is_object()) {
            throw fault("/store", "needs an object of store keys and their values");
        }
        for (const auto& [key, value] : store.items()) {
            // The JSON type decides the stored type: 5 is kept as an int and "5" as a string.
            // ApplyScriptRun sends the two down different paths, so they must not be merged.
            // Fractions, booleans, null and integers beyond 32 bits are refused.
            if (value.is_number_integer() && value.get<long long>() >= INT32_MIN && value.get<long long>() <= INT32_MAX) {
                run.store.emplace_back(key, static_cast<int>(value.get<long long>()));
            } else if (value.is_string()) {
                run.store.emplace_back(key, value.get<std::string>());
            } else {
                throw fault("/store/" + key, "needs a 32-bit whole number or a string");
            }
        }
    }
    if (document.contains("content")) {
        const Json& content = document["content"];
        // With both keys found, a size of 2 rules out any further key. The file and its hash are
        // therefore set together or not at all.
        if (!content.is_object() || !content.contains("file") || !content["file"].is_string() || !content.contains("hash") ||
            !content["hash"].is_string() || content.size() != 2) {
            throw fault("/content", "needs {\"file\": the level file played, \"hash\": its content hash}");
        }
        run.levelFile = content["file"].get<std::string>();
        run.contentHash = content["hash"].get<std::string>();
    }
    return script;
}

}  // namespace

// `source` is used in messages and is not opened. When the JSON itself does not parse, the first
// of its faults becomes the exception's text.
Script ParseScriptText(const std::string& text, const std::string& source) {
    Json document;
    if (std::vector<ContentFault> faults; !ParseJson(text, source, maxScriptJsonDepth, document, faults)) {
        throw std::runtime_error(faults.front().ToString());
    }
    const Faults fault{source};
    if (document.is_object()) {
        return ParseRecorded(document, fault);
    }
    if (!document.is_array()) {
        throw fault("", "a script is a JSON list of events, or an object with its \"events\"");
    }
    // A bare list says nothing of its run: frameTimes stays empty, which means the fixed frame
    // time, and the settings in run stay unset.
    Script script;
    script.events = ParseEvents(document, "", fault);
    return script;
}

// Parses the object form in full before dropping its run, so a fault in a setting such as "screen"
// still throws here.
std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& source) {
    return ParseScriptText(text, source).events;
}

// A file that cannot be read is reported by the same exception type as a fault in its text, so
// callers need one handler for both.
Script LoadScriptFile(const std::filesystem::path& file) {
    std::string text;
    if (std::string why; !ReadJsonFile(file, text, why)) {
        throw std::runtime_error(file.string() + ": cannot read the script: " + why);
    }
    return ParseScriptText(text, file.string());
}

std::vector<ScriptEvent> LoadScript(const std::filesystem::path& file) { return LoadScriptFile(file).events; }

}  // namespace tt
