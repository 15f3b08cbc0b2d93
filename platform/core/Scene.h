// One loaded scene: the object hierarchy, its clock, routines, tweens and physics, and the
// frame: start-ups, per-frame updates, fixed physics steps with their contact reports, timed
// routines and tweens, then the destruction of what was destroyed during the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/core/TweenSystem.h"

namespace tt {

class Engine;

/// The physics of a scene as the frame sees it; implemented over the physics library.
class ScenePhysics {
public:
    virtual ~ScenePhysics() = default;
    virtual float FixedStep() const = 0;
    virtual Vec3 Gravity() const = 0;
    /// One fixed step, followed by its trigger and collision reports.
    virtual void Step() = 0;
};

class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name; }
    Engine& GetEngine() const { return engine; }

    // Objects
    /// A new empty object under `parent` (the top of the scene when null).
    SceneObject& CreateObject(std::string objectName, SceneObject* parent = nullptr);
    /// Builds a template with its top object at world `position` with no rotation.
    SceneObject& Instantiate(const ObjectTemplate& source, Vec3 position, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const TemplateRef& source, Vec3 position, SceneObject* parent = nullptr);
    /// Copies an object built from content (it must have a `source`).
    SceneObject& Instantiate(const SceneObject& original, Vec3 position, SceneObject* parent = nullptr);
    /// The hidden object above every top-level object.
    SceneObject& Root() const { return *root; }

    /// The one active component of type T, or null (the first in hierarchy order).
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    /// An active object by name, or null.
    SceneObject* FindObject(std::string_view objectName) const;
    /// Every object in hierarchy order, depth first, active or not.
    void ForEachObject(const std::function<void(SceneObject&)>& visit) const;
    /// Changes whenever the hierarchy does (an object created, moved, shown, hidden or
    /// destroyed, a component added) and never repeats, across scenes too: a key for what is
    /// found by walking the scene.
    std::uint64_t StructureStamp() const { return structureStamp; }
    /// Keeps `component` on a list of the scene's, so that those of its kind are found without a
    /// walk of the scene (the interface's canvases); it leaves the list with its object, and
    /// moves with it when the object is kept across a scene load.
    void Track(Component& component);
    /// The tracked components whose objects still exist, in the order they were tracked.
    const std::vector<ComponentRef<Component>>& Tracked() const;

    // Time
    float DeltaTime() const { return deltaTime; }
    /// The frame's time before `timeScale`: for what moves while the game is held (the screens).
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    double Time() const { return time; }
    /// Game time per real second: 0 holds the game (its clock, physics, routines' waits and
    /// tweens) while the frames and the screens' input go on; routines waiting for the end of
    /// a frame still resume, with no time passed.
    float timeScale = 1.0f;
    /// The engine's frames run so far, the one running included (the routines' frame clock).
    long long FrameCount() const { return frameCount; }
    float FixedStep() const;
    Vec3 Gravity() const;

    // Routines and tweens
    RoutineScheduler& Routines() { return routines; }
    TweenSystem& Tweens() { return tweens; }
    /// Tween of the object's local position to `target` over `duration` with ease-out.
    void TweenLocalPosition(SceneObject& object, Vec3 target, float duration) {
        tweens.TweenLocalPosition(object, target, duration);
    }

    // Physics and other services of this scene
    /// The physics the frame steps; the scene owns it.
    void SetPhysics(std::unique_ptr<ScenePhysics> newPhysics) { physics = std::move(newPhysics); }
    ScenePhysics* Physics() const { return physics.get(); }
    /// Services that live as long as the scene (its physics system, for the colliders).
    ServiceRegistry& Services() { return services; }
    const ServiceRegistry& Services() const { return services; }

    // The frame
    /// Runs one frame of `frameTime` seconds of game time.
    void RunFrame(float frameTime);
    /// Runs the start-up of every active component that has not started yet.
    void StartPending();
    /// Removes what was destroyed; runs at the end of every frame.
    void FlushDestroyed();

    // Scene changes
    /// Moves the objects kept across loads from `other` to the top of this scene.
    void AdoptKeptObjects(Scene& other);

private:
    friend class SceneObject;
    void QueueDestroy(SceneObject& object) { pendingDestroy.push_back(ObjectRef(object)); }
    /// A component was added or an object may have become active: start-ups may be due.
    void MarkPendingStarts() { hasPendingStarts = true; }
    void MarkStructureChanged();
    std::vector<Component*> ActiveComponents() const;
    /// The components with per-frame work on active objects, in hierarchy order.
    void CollectUpdates();

    Engine& engine;
    std::string name;
    std::shared_ptr<SceneObject> root;
    RoutineScheduler routines;
    TweenSystem tweens;
    std::unique_ptr<ScenePhysics> physics;
    ServiceRegistry services;
    std::vector<ObjectRef> pendingDestroy;
    mutable std::vector<ComponentRef<Component>> tracked;  // pruned of the gone as it is read
    std::uint64_t structureStamp = 0;
    std::vector<Component*> updates;
    std::uint64_t updatesStamp = 0;  // the structure `updates` was collected from (0: never)
    double time = 0.0;
    bool hasPendingStarts = true;
    double physicsAccumulator = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    long long frameCount = 0;
};

template <class T>
T* Scene::FindObjectOfType() const {
    T* found = nullptr;
    std::function<bool(const SceneObject&)> search = [&](const SceneObject& object) {
        if (!object.IsActiveSelf() || object.IsDestroyed()) {
            return false;
        }
        if (T* component = object.GetComponent<T>()) {
            found = component;
            return true;
        }
        for (const auto& child : object.Children()) {
            if (search(*child)) {
                return true;
            }
        }
        return false;
    };
    search(*root);
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> found;
    std::function<void(const SceneObject&)> search = [&](const SceneObject& object) {
        if (!object.IsActiveSelf() || object.IsDestroyed()) {
            return;
        }
        for (const auto& component : object.Components()) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                found.push_back(typed);
            }
        }
        for (const auto& child : object.Children()) {
            search(*child);
        }
    };
    search(*root);
    return found;
}

}  // namespace tt
