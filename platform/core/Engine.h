// The facilities shared by every scene: the store, the pointer, random numbers, the frame's
// events and the diagnostic log, the platform's services, and the active scene with loading by
// name at the end of a frame. Scenes are built by a builder that the executable provides.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/EventLog.h"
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
    /// Asks for a scene load; it happens after the current frame (or at once outside one).
    void LoadScene(std::string name);
    bool IsSceneLoadPending() const { return !pendingScene.empty(); }

    /// One frame of the active scene, then any scene load asked for during it.
    void RunFrame(float frameTime);
    /// Game time since the engine started.
    double Time() const { return time; }
    long long FrameCount() const { return frameCount; }

private:
    void PerformLoad();

    KeyValueStore& store;
    ServiceRegistry services;
    SceneBuilder builder;
    std::unique_ptr<Scene> scene;
    std::string pendingScene;
    bool isInFrame = false;
    double time = 0.0;
    long long frameCount = 0;
};

}  // namespace tt
