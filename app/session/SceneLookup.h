// A component of the active scene found by a search once and kept while it holds: searched
// for again only when the scene changed or the object went, was destroyed or was hidden, so
// that a lookup every frame costs no walk of the whole scene.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace tt {

template <class T>
class SceneLookup {
public:
    /// What `scene->FindObjectOfType<T>()` would give, for a scene with at most one T.
    T* Get(const Scene* scene) {
        T* kept = found.Get();
        if (scene != lastScene || kept == nullptr || kept->Object().IsDestroyed() || !kept->Object().IsActiveInHierarchy()) {
            lastScene = scene;
            kept = scene != nullptr ? scene->template FindObjectOfType<T>() : nullptr;
            found = ComponentRef<T>(kept);
        }
        return kept;
    }

private:
    const Scene* lastScene = nullptr;
    ComponentRef<T> found;
};

}  // namespace tt
