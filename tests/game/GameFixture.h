// A play scene built in C++ the way the content builds it: camera and follow target, game
// manager with level creator, score, haptics and trajectory preview, screens, sound list (the
// content's clips on a silent device; haptics recorded), and
// level templates made from a small description (level type, boxes on columns of obstacles,
// capacities, throw and stack forces, preview). Real physics, real store, nothing registered.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/levels/GameManager.h"
#include "game/levels/LevelType.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsDevice.h"
#include "platform/store/MemoryStore.h"

namespace tt {
class Ball;
class PlayerController;
class PlayerParent;
class Rigidbody;
class Score;
class UIManager;
class AudioManager;
class OptionsManager;
class DrawTrajectory;
class LineRenderer;
class Animator;
class AIController;
class CharacterCore;
struct Box;
}  // namespace tt

namespace tt::test {

/// A template whose tree is made by a function; what it builds can be copied again.
class LambdaTemplate final : public ObjectTemplate, public std::enable_shared_from_this<LambdaTemplate> {
public:
    using Builder = std::function<SceneObject&(Scene& scene, SceneObject* parent)>;
    LambdaTemplate(std::string name_, Builder build_) : name(std::move(name_)), build(std::move(build_)) {}
    SceneObject& Build(Scene& scene, SceneObject* parent) const override;
    const std::string& Name() const override { return name; }

private:
    std::string name;
    Builder build;
};

TemplateRef MakeTemplate(std::string name, LambdaTemplate::Builder build);

/// One box of the player's route: the box object on its column of 1-unit obstacles.
struct BoxLayout {
    int capacity = 3;
    float throwForce = 500.0f;
    float x = 0.0f;
    float z = 5.0f;
    /// Tags of the obstacles from the bottom up: "ObstacleCube" or "TNT".
    std::vector<std::string> column{"ObstacleCube", "ObstacleCube", "ObstacleCube"};
    /// Balls already lying under the box's "BallParent" when the level starts.
    int ballsLying = 0;
    /// The column stands under a parent at this x, its obstacles keeping their world x: local
    /// and world x of the obstacles differ when it is not 0.
    float columnParentX = 0.0f;
};

/// One opponent: its character in a lane of its own, its route (box objects named with its
/// position in the level's list, triggers tagged "OpponentBox"), first ball and scripted aim.
struct OpponentLayout {
    /// x of the character, its first ball and its boxes (a box's own x is added to it).
    float laneX = 6.0f;
    std::vector<BoxLayout> boxes{BoxLayout{}};
    float attackWaitingTimeOffset = 1.0f;
    /// Press and release points in pixels; the same x and y by default, so balls only drop.
    std::vector<Vec3> firstPoints{{500.0f, 300.0f, 0.0f}};
    std::vector<Vec3> lastPoints{{500.0f, 300.0f, 0.0f}};
    bool isSuper = false;
    float runningSpeed = 5.0f;
    std::vector<float> stackForces{20.0f, 21.0f, 22.0f, 23.0f, 24.0f};
    int ballCount = 0;
    /// Owner index of the first ball; below 0 for the opponent's own (its position + 1).
    int firstBallOwner = -1;
};

struct LevelLayout {
    LevelType type = LevelType::Type_1;
    std::vector<BoxLayout> boxes{BoxLayout{}};
    Vec3 cameraPosition{0.0f, 10.0f, -10.0f};
    int bgColorIndex = 0;
    bool hasSkybox = false;
    bool hasOceanSound = false;
    bool hasProjectory = false;
    float runningSpeed = 5.0f;
    std::vector<float> stackForces{10.0f, 11.0f, 12.0f, 13.0f, 14.0f};
    int characterCount = 2;
    Vec3 characterPosition{0.0f, 1.0f, 0.0f};
    Vec3 handOffset{0.0f, 1.5f, 0.6f};
    Vec3 firstBallPosition{0.9f, 2.75f, 0.3f};
    int firstBallOwner = 0;
    /// A solid object tagged "Block" at this position (none when y is below -100).
    Vec3 blockPosition{0.0f, -1000.0f, 0.0f};
    /// Marks the level apart from others in a list of templates.
    std::string name = "Level";
    /// Water levels: when each rise may begin, and where the water goes at each.
    std::vector<float> oceanrisingTimes;
    std::vector<Vec3> oceanTargetPositions;
    /// Builds more of the level after the rest (a shark, stand-ins for other characters, ...).
    std::function<void(Scene& scene, SceneObject& level)> buildExtra;
    /// The level's opponents, in the order of the level's list.
    std::vector<OpponentLayout> opponents;
    /// An object named "DebugTarget" at this position.
    std::optional<Vec3> debugTarget;
};

/// Records what its object touched and entered, so a test knows a contact happened even when
/// the game's rules ignored it.
class ContactRecorder final : public Component {
public:
    static constexpr const char* typeName = "ContactRecorder";
    const char* TypeName() const override { return typeName; }
    void OnCollisionEnter(SceneObject& other) override { touched.emplace_back(other); }
    void OnTriggerEnter(SceneObject& other) override { entered.emplace_back(other); }
    bool HasTouched(const SceneObject& other) const;
    std::vector<ObjectRef> touched;
    std::vector<ObjectRef> entered;
};

/// The sounds the game names.
const std::vector<std::string>& GameSoundNames();

/// Keeps every frame's events, which the engine clears at the end of each frame.
struct EventRecorder : FrameOutput {
    void FrameDone(const Engine& engine) override;
    std::vector<FrameEvent> events;
};

struct GameFixture : ::testing::Test {
    GameFixture();
    ~GameFixture() override;

    MemoryStore store;
    /// Sources keep their state without output; a test may put another device here before Load.
    std::unique_ptr<AudioDevice> audioDevice;
    RecordingHaptics haptics;
    Engine engine;
    EventRecorder recorder;
    /// Gravity of the scene's physics; set before Load.
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    static constexpr float frameTime = 0.02f;  // one physics step per frame
    /// The trajectory preview starts with the scene's line as its renderer; set before Load.
    bool isTrajectoryLineAuthored = true;
    std::vector<ColorRgba> palette{{0.1f, 0.2f, 0.3f, 1.0f}, {0.9f, 0.8f, 0.7f, 1.0f}, {0.4f, 0.5f, 0.6f, 1.0f}};

    // Building and starting
    /// Loads the play scene with these level templates (in play order) and runs the start-ups.
    void Load(std::vector<LevelLayout> levels);
    void Load(const LevelLayout& level) { Load(std::vector<LevelLayout>{level}); }
    /// Load, then the start of play.
    void Play(const LevelLayout& level);
    Scene& scene() const { return *engine.ActiveScene(); }

    // Running
    void Frame() { engine.RunFrame(frameTime); }
    void Frames(int count);
    /// Runs whole frames for `seconds` of game time.
    void RunSeconds(float seconds);
    /// Frames until `done` holds, at most `maxFrames`; whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 500);

    // The pointer: each runs one frame.
    void Press(Vec3 at);
    void Hold(Vec3 at);
    void Release(Vec3 at);
    /// Press, one held frame, release: a throw when one is possible.
    void Drag(Vec3 from, Vec3 to);

    // The scene's parts
    GameManager& gameManager() const;
    LevelController& level() const;
    PlayerController& player() const;
    PlayerParent& playerParent() const;
    Score& score() const;
    UIManager& ui() const;
    AudioManager& audio() const;
    OptionsManager& options() const;
    DrawTrajectory& trajectory() const;
    LineRenderer& line() const;
    Camera& camera() const;
    SceneObject& follower() const;
    Animator& animator() const;
    SceneObject& character(int index = 0) const;
    SceneObject& hand() const;
    Box& box(int index) const;
    SceneObject& boxObject(int index) const;
    SceneObject& trigger(int index) const;
    SceneObject& ballParent(int index) const;
    SceneObject& obstacle(int box, int index) const;
    SceneObject& stackBlock() const;
    Rigidbody& currentBall() const;
    // Opponents (index = position in the level's list)
    AIController& opponent(int index) const;
    SceneObject& opponentCharacter(int index) const;
    Animator& opponentAnimator(int index) const;
    Box& opponentBox(int index, int box) const;
    /// The box object while it exists (all of one opponent's box objects share its index as name).
    SceneObject& opponentBoxObject(int index, int box) const;
    SceneObject& opponentObstacle(int index, int box, int obstacle) const;
    SceneObject& opponentStackBlock(int index) const;
    // Either character by the owner index of its balls (0 the player, k + 1 opponent k), for the
    // rules they share
    CharacterCore& racer(int owner) const;
    SceneObject& racerObject(int owner) const;
    Animator& racerAnimator(int owner) const;
    Box& racerBox(int owner, int box) const;
    SceneObject& racerBoxObject(int owner, int box) const;
    SceneObject& racerObstacle(int owner, int box, int obstacle) const;
    SceneObject& racerStackBlock(int owner) const;
    SceneObject& DropBallIntoRacerBox(int owner, int box, Vec3 offset = {});
    /// The water body, and the notice shown while it rises.
    SceneObject& ocean() const;
    SceneObject& waterRisingText() const;
    /// The first object of this name anywhere in the scene, active or not; null when none.
    SceneObject* Find(const std::string& name) const;
    /// How many objects of this name exist and are not destroyed.
    int CountAlive(const std::string& name) const;

    // Balls
    /// A ball made from the ball template at `position` with this owner.
    SceneObject& SpawnBall(Vec3 position, int owner = 0, bool isThrown = true);
    /// A ball let fall into box `index`'s trigger volume, run until it is collected. When it
    /// fills the box it is gone with the box after that frame: do not use it then.
    SceneObject& DropBallInto(int index, int owner = 0, Vec3 offset = {});
    /// The same for box `box` of opponent `index`.
    SceneObject& DropBallIntoOpponentBox(int index, int box, int owner, Vec3 offset = {});
    /// A ball without gravity sent at `target` from just in front of it (toward +z), run until
    /// it touched the target or was destroyed; null once it is gone.
    ObjectRef HitWithBall(SceneObject& target, int owner = 0, bool isCollected = false);
    const TemplateRef& ballTemplate() const { return ballPrefab; }

    // What the frames reported, since the start or the last ClearEvents
    int CountEvents(const std::string& kind, const std::string& name) const;
    /// "kind:name" of every event, in order.
    std::vector<std::string> EventNames() const;
    /// Forgets the events so far (also those of the frame not run yet).
    void ClearEvents();

private:
    std::unique_ptr<Scene> BuildPlayScene(Engine& engine, const std::string& name);
    SceneObject& BuildLevel(Scene& scene, SceneObject* parent, const LevelLayout& layout);
    std::vector<Box> BuildRoute(Scene& scene, SceneObject& route, const std::vector<BoxLayout>& layouts, float laneX,
                                const std::string& prefix, const std::string& boxName, const char* triggerTag);
    void BuildOpponent(Scene& scene, SceneObject& levelObject, LevelController& controller, const LevelLayout& layout,
                       int index);
    SceneObject& DropBallAbove(SceneObject& box, int owner, Vec3 offset, const std::string& what);

    std::vector<LevelLayout> levelLayouts;
    std::vector<TemplateRef> levelTemplates;
    TemplateRef ballPrefab;
    TemplateRef stackBlockPrefab;
    TemplateRef confettiPrefab;
    TemplateRef boxClearPrefab;
    TemplateRef explosionPrefab;
    TemplateRef ballReadyPrefab;
    TemplateRef emptyPressPrefab;
};

/// A level in which the character of `owner` (0 the player, k + 1 opponent k) has the route
/// `boxes`; opponents stand in lanes of their own and never throw within a test. The setters
/// below reach that character's part of the layout.
LevelLayout WithRoute(int owner, std::vector<BoxLayout> boxes);
std::vector<BoxLayout>& BoxesOf(LevelLayout& layout, int owner);
float& RunningSpeedOf(LevelLayout& layout, int owner);
std::vector<float>& StackForcesOf(LevelLayout& layout, int owner);
/// "Player" or "Opponent0", for the names of tests run for either character.
std::string RacerName(int owner);

/// The velocity a force added once gives a body of `mass` at rest, over one step of `step`
/// under `gravity` (when the body's gravity is on).
inline Vec3 VelocityAfterOneStep(Vec3 force, float mass, float step, Vec3 gravity) {
    return force * (step / mass) + gravity * step;
}

/// Component-wise closeness, for vectors that come out of the physics library.
::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance);

}  // namespace tt::test
