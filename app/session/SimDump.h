// The headless mode's dump: one JSON object describing the run, then one per dumped frame,
// then the outcome. Keys are the game's own field names; vectors are [x, y, z].
#pragma once

#include <string>
#include <vector>

#include "platform/content/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectRef.h"

namespace tt {

/// Gives every ball a number that stays its own for the whole run.
class BallIds {
public:
    int IdOf(const SceneObject& ball);

private:
    std::vector<std::pair<ObjectRef, int>> known;
    int next = 1;
};

class PlayerController;

/// What the dump remembers from frame to frame.
struct DumpState {
    BallIds ballIds;
    /// The player's character, still described once the shark has taken it out of the scene's view.
    ComponentRef<PlayerController> player;
    /// Every scene object, with its place, position and own active flag, in each frame.
    bool isDescribingObjects = false;
    /// The screen's width over its height, for the camera's projection.
    float aspect = 1080.0f / 1920.0f;
};

struct RunDescription {
    int level = 0;
    std::string templateName;
    int levelType = 0;
    bool hasProjectory = false;
    int screenWidth = 0;
    int screenHeight = 0;
    float frameTime = 0.0f;
    float fixedStep = 0.0f;
    Vec3 gravity;
    unsigned long long seed = 0;
    bool isSolo = false;
    bool isAutoplay = false;
    bool isPersonPlay = false;
    std::string audio;  ///< the audio device's kind
};

Json ToJson(Vec3 v);
Json DescribeRun(const RunDescription& run);
/// The state at the end of a frame, with the frame's events.
Json DescribeFrame(const Engine& engine, long long frame, DumpState& state);

}  // namespace tt
