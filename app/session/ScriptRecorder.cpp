/*
 * Collects a run's input in memory and writes it out as one JSON script. The Record methods append
 * to a single event list, so events of the same frame keep the order in which they were recorded,
 * and RecordFrameTime adds one time step per call. Nothing reaches the disk until Write, which
 * joins the events with the run's starting conditions and can be called again, since it changes no
 * member. SnapshotGameKeys picks the store keys that belong to such a start.
 */
#include "app/session/ScriptRecorder.h"

#include <fstream>
#include <stdexcept>

#include "platform/content/Json.h"

namespace tt {

namespace {

constexpr int recordedCharacters = 32;  // "isCharBought" followed by an index below this

void AddPointer(std::vector<ScriptEvent>& events, long long frame, ScriptEvent::Kind kind, Vec3 position) {
    ScriptEvent event;
    event.frame = frame;
    event.kind = kind;
    event.x = position.x;
    event.y = position.y;
    events.push_back(event);
}

const char* TypeName(ScriptEvent::Kind kind) {
    switch (kind) {
        case ScriptEvent::Kind::Press:
            return "press";
        case ScriptEvent::Kind::Move:
            return "move";
        case ScriptEvent::Kind::Release:
            return "release";
        case ScriptEvent::Kind::Call:
            return "call";
        case ScriptEvent::Kind::Tap:
            return "tap";
        case ScriptEvent::Kind::Text:
            return "text";
        case ScriptEvent::Kind::Key:
            return "key";
    }
    return "call";
}

}  // namespace

ScriptRecorder::ScriptRecorder(std::filesystem::path file_, ScriptRun run_) : file(std::move(file_)), run(std::move(run_)) {}

void ScriptRecorder::RecordCall(long long frame, const std::string& name, const std::string& target) {
    ScriptEvent event;
    event.frame = frame;
    event.kind = ScriptEvent::Kind::Call;
    event.name = name;
    event.target = target;
    events.push_back(event);
}

void ScriptRecorder::RecordKey(long long frame, const std::string& name) {
    ScriptEvent event;
    event.frame = frame;
    event.kind = ScriptEvent::Kind::Key;
    event.name = name;
    events.push_back(event);
}

void ScriptRecorder::RecordTextEdits(long long frame, const std::vector<TextEdit>& edits) {
    for (const TextEdit& edit : edits) {
        ScriptEvent event;
        event.frame = frame;
        if (edit.kind == TextEdit::Kind::Insert) {
            event.kind = ScriptEvent::Kind::Text;
            event.text = edit.text;
        } else {
            event.kind = ScriptEvent::Kind::Key;
            // An edit that is neither an insert nor a backspace is recorded as "Return", so a new
            // kind of TextEdit needs its own case here.
            event.name = edit.kind == TextEdit::Kind::Backspace ? "Backspace" : "Return";
        }
        events.push_back(event);
    }
}

void ScriptRecorder::RecordFrameTime(float frameTime) { frameTimes.push_back(frameTime); }

void ScriptRecorder::RecordPointer(long long frame, const PointerState& pointer) {
    // A press and a release in one frame (a quick tap) replay as both, in that order.
    if (pointer.isPressedThisFrame) {
        AddPointer(events, frame, ScriptEvent::Kind::Press, pointer.position);
    }
    if (pointer.isReleasedThisFrame) {
        // A release carries its own position, so movement in the frame of the release needs no
        // separate move event. Likewise a press already holds the position of its frame, and a
        // move is added only when a held pointer has left the last recorded place.
        AddPointer(events, frame, ScriptEvent::Kind::Release, pointer.position);
    } else if (pointer.isHeld && !pointer.isPressedThisFrame && !(pointer.position == lastPosition)) {
        AddPointer(events, frame, ScriptEvent::Kind::Move, pointer.position);
    }
    // Positions of a pointer that is not down are not remembered. After a press at (100, 200), a
    // pointer held still there adds no event, and the first move event comes when it differs from
    // that point.
    if (pointer.isHeld || pointer.isPressedThisFrame || pointer.isReleasedThisFrame) {
        lastPosition = pointer.position;
    }
}

// Level, seed and screen appear in the script only if the run set them, whereas "solo" is written
// either way, as false when it was not set.
void ScriptRecorder::Write() const {
    Json script = Json::object();
    if (run.level) {
        script["level"] = *run.level;
    }
    if (run.seed) {
        script["seed"] = *run.seed;
    }
    if (run.screen) {
        script["screen"] = {run.screen->first, run.screen->second};
    }
    script["solo"] = run.isSolo.value_or(false);
    script["noStart"] = true;  // the start of play is one of the recorded calls
    // The script's length is the number of time steps recorded, not the frame of the last event,
    // so quiet frames at the end of the run are kept.
    script["frames"] = static_cast<long long>(frameTimes.size());
    Json store = Json::object();
    for (const auto& entry : run.store) {
        // Not a structured binding: clang 14 (the fuzz build) cannot capture one in a lambda.
        const auto& key = entry.first;
        // The visit hands over the value in its own type, so a whole number stays a JSON number
        // and text stays a string.
        std::visit([&](const auto& v) { store[key] = v; }, entry.second);
    }
    script["store"] = store;
    script["content"] = {{"file", run.levelFile}, {"hash", run.contentHash}};
    script["frameTimes"] = frameTimes;
    Json list = Json::array();
    for (const ScriptEvent& event : events) {
        Json entry = {{"frame", event.frame}, {"type", TypeName(event.kind)}};
        if (event.kind == ScriptEvent::Kind::Call || event.kind == ScriptEvent::Kind::Key) {
            entry["name"] = event.name;
            // RecordKey sets no target, so only calls that were given one get this entry.
            if (!event.target.empty()) {
                entry["target"] = event.target;
            }
        } else if (event.kind == ScriptEvent::Kind::Text) {
            entry["text"] = event.text;
        } else {
            entry["x"] = event.x;
            entry["y"] = event.y;
        }
        list.push_back(entry);
    }
    script["events"] = list;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << script.dump(1) << '\n';
    // A file that could not be opened leaves the stream failed and the output above without
    // effect, so this check reports that case too.
    if (!out) {
        throw std::runtime_error(file.string() + ": cannot write the recording");
    }
}

std::vector<std::pair<std::string, std::variant<int, std::string>>> SnapshotGameKeys(const KeyValueStore& store) {
    std::vector<std::string> intKeys = {
        "LevelCount",   "UI_LevelCount", "DiamondCount",      "MaterialCount",           "GradientCount",
        "FlagDropdown", "Rank",          "SelectedCharIndex", "SoundEffectsStatusCount", "VibrationEffectsStatusCount"};
    // Adds "isCharBought0" to "isCharBought31"; a character with a higher index would be missing
    // from the snapshot until the constant is raised.
    for (int i = 0; i < recordedCharacters; ++i) {
        intKeys.push_back("isCharBought" + std::to_string(i));
    }
    std::vector<std::pair<std::string, std::variant<int, std::string>>> keys;
    for (const std::string& key : intKeys) {
        // Asking first keeps an absent key from being recorded with whatever GetInt gives for it.
        if (store.HasKey(key)) {
            keys.emplace_back(key, store.GetInt(key));
        }
    }
    if (store.HasKey("Nickname")) {
        keys.emplace_back("Nickname", store.GetString("Nickname"));
    }
    return keys;
}

}  // namespace tt
