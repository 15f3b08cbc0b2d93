/*
 * Turns the JSON text of an input script into a checked list of events sorted by frame. LoadScript
 * reads a file and hands its text to ParseScript, which throws at the first fault, so a caller
 * gets the complete list or nothing. Each entry first passes the checks shared by all types, then
 * those of its own type. The lists behind ScriptCalls and ScriptKeys decide which names are
 * accepted and are also quoted in the error messages.
 */
#include "app/SimScript.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/content/JsonInput.h"

namespace tt {

namespace {

// A script is a list of flat events: anything deeper is not a script.
constexpr int maxScriptJsonDepth = 4;
// Far outside any screen, still well inside a float's range for the math behind a throw.
constexpr double maxPointerPixels = 1.0e6;

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// ParseScript compares names exactly, case included, and refuses a call that is not listed here.
const std::vector<std::string>& ScriptCalls() {
    static const std::vector<std::string> calls = {"StartGame", "OpenAgain", "WonScreenTransition",
                                                   "OpenOptionsScreen", "CloseOptionsScreen", "OpenShopScene",
                                                   "ChangeStatusOfSoundEffects", "ChangeStatusOfVibrationEffects",
                                                   "NextFunc", "PrevFunc", "BuyItem", "OpenMainLevel", "Spin",
                                                   "DisableSpinPanel"};
    return calls;
}

const std::vector<std::string>& ScriptKeys() {
    static const std::vector<std::string> keys = {"Backspace", "Return"};
    return keys;
}

namespace {

// Puts the separator before every name but the first, which it recognises by the result still
// being empty: the two keys give "Backspace, Return".
std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

}  // namespace

std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& source) {
    Json document;
    // Only the first fault is reported, and front() relies on ParseJson leaving at least one
    // whenever it fails.
    if (std::vector<ContentFault> faults; !ParseJson(text, source, maxScriptJsonDepth, document, faults)) {
        throw std::runtime_error(faults.front().ToString());
    }
    // Builds the exception without throwing it; the caller throws. The path leads to the value by
    // index and key, so the frame of the third event is "/2/frame".
    auto fault = [&](const std::string& path, const std::string& message) {
        return std::runtime_error(source + ": " + path + ": " + message);
    };
    if (!document.is_array()) {
        throw fault("", "a script is a JSON list of events");
    }
    std::vector<ScriptEvent> events;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const std::string at = "/" + std::to_string(i);
        const Json& entry = document[i];
        if (!entry.is_object()) {
            throw fault(at, "an event is an object with \"frame\" and \"type\"");
        }
        // Catches misspelt keys: "opton" would otherwise go unnoticed and the tap would keep
        // option -1. A known key that belongs to another type passes and is not read, such as "x"
        // on a tap.
        for (const auto& [key, value] : entry.items()) {
            (void)value;
            if (key != "frame" && key != "type" && key != "x" && key != "y" && key != "name" && key != "text" && key != "option") {
                throw fault(at + "/" + key, "unknown key");
            }
        }
        // Presence is tested before the subscript because entry is const, and reading a missing
        // key from a const object is undefined. A frame written as 3.0 is refused, since it is not
        // stored as an integer.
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
            const auto& calls = ScriptCalls();
            if (std::find(calls.begin(), calls.end(), event.name) == calls.end()) {
                throw fault(at + "/name", "unknown operation \"" + event.name + "\" (known: " + JoinNames(calls) + ")");
            }
        } else if (type == "tap") {
            event.kind = ScriptEvent::Kind::Tap;
            // The widget's name only has to be non-empty, as there is no list of widgets here to
            // compare it with.
            if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty()) {
                throw fault(at + "/name", "a tap needs the name of a widget");
            }
            event.name = entry["name"].get<std::string>();
            if (entry.contains("option")) {
                // The upper limit of 1000000 keeps the value within an int for the conversion
                // below. Without the key, option stays -1.
                if (!entry["option"].is_number_integer() || entry["option"].get<long long>() < 0 ||
                    entry["option"].get<long long>() > 1000000) {
                    throw fault(at + "/option", "needs the index of an option, 0 or more");
                }
                event.option = entry["option"].get<int>();
            }
        } else if (type == "text") {
            event.kind = ScriptEvent::Kind::Text;
            // An empty string is accepted here, unlike the name of a tap.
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
            event.kind = type == "press" ? ScriptEvent::Kind::Press
                         : type == "move" ? ScriptEvent::Kind::Move
                                          : ScriptEvent::Kind::Release;
            // Both axes are required for all three pointer kinds, a release included.
            for (const char* axis : {"x", "y"}) {
                if (!entry.contains(axis) || !entry[axis].is_number()) {
                    throw fault(at + "/" + axis, std::string("a pointer event needs ") + axis + " in pixels");
                }
                // Checked as a double, before narrowing. The limit itself is allowed in both
                // directions, and the negated <= also refuses a NaN, which a plain > would let
                // through.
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
    // A script may list its events in any order. Frames 5, 2, 5 come out as 2, 5, 5 with the two
    // fives as written, so a press and a release within one frame keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

std::vector<ScriptEvent> LoadScript(const std::filesystem::path& file) {
    std::string text;
    // The path is put in front here because ParseScript, which names the source in its own errors,
    // is not reached when reading fails.
    if (std::string why; !ReadJsonFile(file, text, why)) {
        throw std::runtime_error(file.string() + ": cannot read the script: " + why);
    }
    return ParseScript(text, file.string());
}

}  // namespace tt
