#include "platform/core/Engine.h"

namespace tt {

Engine::Engine(KeyValueStore& store_, SceneBuilder builder_) : store(store_), builder(std::move(builder_)) {}

Engine::~Engine() = default;

const std::string& Engine::ActiveSceneName() const {
    static const std::string none;
    return scene ? scene->Name() : none;
}

void Engine::LoadScene(std::string name) {
    pendingScene = std::move(name);
    if (!isInFrame) {
        PerformLoad();
    }
}

void Engine::RunFrame(float frameTime) {
    isInFrame = true;
    time += frameTime;
    ++frameCount;
    if (scene) {
        scene->RunFrame(frameTime);
    }
    isInFrame = false;
    if (!pendingScene.empty()) {
        PerformLoad();
    }
}

void Engine::PerformLoad() {
    const std::string name = std::exchange(pendingScene, {});
    events.Add("sceneLoad", name);
    std::unique_ptr<Scene> previous = std::move(scene);
    scene = builder(*this, name);
    if (previous) {
        scene->AdoptKeptObjects(*previous);
        previous.reset();
    }
}

}  // namespace tt
