// The facilities shared by every scene: the store, the pointer, random numbers, the frame's
// events and the diagnostic log, the platform's services, and the active scene with loading by
// name at the end of a frame. Scenes are built by a builder that the executable provides.
// The engine owns the whole frame: start-ups, the run's input, the scene's frame, a scene load
// asked for in it, the run's output, then the frame's events and the pointer's edges cleared.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/EventLog.h"
#include "platform/core/FrameIo.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/PointerState.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/ServiceRegistry.h"

namespace tt {

class Engine {
public:
    using SceneBuilder = std::function<std::unique_ptr<Scene>(Engine&, const std::string& name)>;

    Engine(KeyValueStore& store, SceneBuilder builder);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    KeyValueStore& Store() const { return store; }
    PointerState pointer;
    Random random;
    /// Draws that change only the look (a decal's offset): apart from `random`, so that
    /// decoration never changes what a seed plays.
    Random lookRandom;
    EventLog events;
    /// The platform's services for the run (audio, haptics, ...), by interface.
    ServiceRegistry& Services() { return services; }
    const ServiceRegistry& Services() const { return services; }

    /// The active scene (null before the first load).
    Scene* ActiveScene() const { return scene.get(); }
    const std::string& ActiveSceneName() const;
    /// Asks for a scene load; it happens after the current frame (or at once outside one), or,
    /// for a scene that is not ready (see SetSceneReadiness), after the first frame it is.
    void LoadScene(std::string name);
    bool IsSceneLoadPending() const { return !pendingScene.empty(); }
    /// A load was asked for and waits for its scene to be ready; the active scene goes on.
    bool IsSceneLoadWaiting() const { return !pendingScene.empty() && !IsSceneReady(pendingScene); }
    /// Tells whether a scene can be built now (its files may be on their way); every scene is
    /// when none was given.
    void SetSceneReadiness(std::function<bool(const std::string&)> isReady) { sceneReadiness = std::move(isReady); }
    /// Whether a scene of that name can be loaded; every name when no catalogue was given.
    bool HasScene(const std::string& name) const { return !sceneCatalog || sceneCatalog(name); }
    /// Tells which scenes exist (the content's scene files).
    void SetSceneCatalog(std::function<bool(const std::string&)> catalog) { sceneCatalog = std::move(catalog); }

    /// Where each frame's input comes from (none: the pointer as it stands).
    void SetInput(InputSource* source) { input = source; }
    /// What sees each frame once it is over (none: nobody).
    void SetOutput(FrameOutput* sink) { output = sink; }
    /// Runs once on each freshly loaded scene after its first start-ups, before any input reaches
    /// it: the run's rules for the level (opponents left out or held back, ...).
    void SetSceneSetUp(std::function<void(Scene&)> setUp) { sceneSetUp = std::move(setUp); }

    /// One whole frame: start-ups (and a fresh scene's set-up), the input, the active scene's
    /// frame, any scene load asked for during it, the output; then the frame's events and the
    /// pointer's edges are cleared and the frame is counted.
    void RunFrame(float frameTime);
    /// A frame that does not run (the game is paused, or waits for a scene): the pointer's edges
    /// are dropped, and a load that waited for its scene happens once the scene is ready.
    void SkipFrame();
    /// Game time since the engine started.
    double Time() const { return time; }
    /// The game time of the frame running, or of the last one run.
    float FrameTime() const { return lastFrameTime; }
    /// Frames run so far; during a frame's input and output, the index of that frame.
    long long FrameCount() const { return frameCount; }

private:
    void PerformLoad();
    bool IsSceneReady(const std::string& name) const { return !sceneReadiness || sceneReadiness(name); }
    /// Start-ups due in the active scene, and the set-up of a scene that has not had it.
    void PrepareScene();

    KeyValueStore& store;
    ServiceRegistry services;
    SceneBuilder builder;
    std::function<bool(const std::string&)> sceneCatalog;
    std::function<bool(const std::string&)> sceneReadiness;
    std::unique_ptr<Scene> scene;
    std::string pendingScene;
    InputSource* input = nullptr;
    FrameOutput* output = nullptr;
    std::function<void(Scene&)> sceneSetUp;
    const Scene* preparedScene = nullptr;
    bool isInFrame = false;
    double time = 0.0;
    float lastFrameTime = 0.0f;
    long long frameCount = 0;
};

}  // namespace tt
