/*
 * Runs one scene at a time and never swaps it while that scene is updating. A load asked for
 * during the update, or for a scene that is not ready, waits in pendingScene until RunFrame or
 * SkipFrame can perform it. Within a frame, input comes before the update and output after any
 * load; events are cleared last, so output still sees them.
 */
#include "platform/core/Engine.h"

#include <utility>

namespace tt {

Engine::Engine(KeyValueStore& store_, SceneBuilder builder_) : store(store_), builder(std::move(builder_)) {}

Engine::~Engine() = default;

const std::string& Engine::ActiveSceneName() const {
    static const std::string none;
    return scene ? scene->Name() : none;
}

void Engine::LoadScene(std::string name) {
    pendingScene = std::move(name);
    if (!isInFrame && IsSceneReady(pendingScene)) {
        PerformLoad();
    }
}

void Engine::RunFrame(float frameTime) {
    PrepareScene();
    if (input != nullptr) {
        input->ReadInput(*this);
        PrepareScene();  // an operation called by the input may have loaded the next scene
    }
    isInFrame = true;
    time += frameTime;
    lastFrameTime = frameTime;
    if (scene) {
        scene->RunFrame(frameTime);
    }
    isInFrame = false;
    if (!pendingScene.empty() && IsSceneReady(pendingScene)) {
        PerformLoad();
    }
    if (output != nullptr) {
        output->FrameDone(*this);
    }
    events.Clear();
    pointer.EndFrame();
    ++frameCount;
}

void Engine::SkipFrame() {
    pointer.EndFrame();
    if (!pendingScene.empty() && IsSceneReady(pendingScene)) {
        PerformLoad();
    }
}

void Engine::PrepareScene() {
    if (!scene) {
        return;
    }
    scene->StartPending();
    if (scene.get() != preparedScene) {
        preparedScene = scene.get();
        if (sceneSetUp) {
            sceneSetUp(*scene);
        }
    }
}

void Engine::PerformLoad() {
    // The request is emptied before building, so a build that throws is not tried again on the
    // next frame.
    const std::string name = std::exchange(pendingScene, {});
    // A scene that cannot be built leaves the active one in place (the builder throws).
    std::unique_ptr<Scene> next = builder(*this, name);
    events.Add("sceneLoad", name);
    std::unique_ptr<Scene> previous = std::exchange(scene, std::move(next));
    if (previous) {
        scene->AdoptKeptObjects(*previous);
        previous.reset();
    }
    // A new scene can be allocated where an earlier, destroyed one lay; without this reset the
    // pointer comparison in PrepareScene could then skip its sceneSetUp.
    preparedScene = nullptr;
}

}  // namespace tt
