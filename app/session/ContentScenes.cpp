#include "app/session/ContentScenes.h"

#include "platform/content/ContentLibrary.h"
#include "platform/physics/PhysicsSystem.h"

namespace tt {

Engine::SceneBuilder MakeSceneBuilder(ContentLibrary& content) {
    return [&content](Engine& engine, const std::string& name) {
        std::unique_ptr<Scene> scene = content.BuildScene(engine, name);
        // A fresh world per load keeps runs deterministic.
        PhysicsSystem::AddTo(*scene);
        return scene;
    };
}

}  // namespace tt
