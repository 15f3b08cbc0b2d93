// What a run's input was, frame by frame, kept as a script that `sim --script` replays: every
// press, move and release as the screen had it, what was typed, every operation called, each
// frame's time step,
// and how the run began (level, seed, screen, store, the level file's content hash).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/session/SimScript.h"
#include "platform/core/PointerState.h"
#include "platform/input/InputEvents.h"
#include "platform/core/KeyValueStore.h"

namespace tt {

class ScriptRecorder {
public:
    ScriptRecorder(std::filesystem::path file, ScriptRun run);

    /// An operation called before frame `frame` reads its input.
    void RecordCall(long long frame, const std::string& name, const std::string& target = {});
    /// A key that is not typing (the back key).
    void RecordKey(long long frame, const std::string& name);
    /// The pointer as frame `frame` reads it.
    void RecordPointer(long long frame, const PointerState& pointer);
    /// What was typed before frame `frame`, in order.
    void RecordTextEdits(long long frame, const std::vector<TextEdit>& edits);
    /// The time step of the frame just run.
    void RecordFrameTime(float frameTime);
    /// Writes the script; throws std::runtime_error naming the file when it cannot.
    void Write() const;

private:
    std::filesystem::path file;
    ScriptRun run;
    std::vector<ScriptEvent> events;
    std::vector<float> frameTimes;
    Vec3 lastPosition;
};

/// The store keys the game reads, as `store` holds them now (absent keys left out).
std::vector<std::pair<std::string, std::variant<int, std::string>>> SnapshotGameKeys(const KeyValueStore& store);

}  // namespace tt
