/*
 * Keeps a scene's objects in a tree under one hidden root and drives the frame in a fixed order:
 * clock, start-ups, updates, physics steps, due routines, tweens, then removal of destroyed
 * objects. Changes to the tree draw a fresh structure stamp, which the update list and the routine
 * scheduler compare to know when to look at the objects again. Destroyed objects are only queued
 * during the frame and stay in the tree until FlushDestroyed, which lets the frame work with raw
 * component pointers.
 */
#include "platform/core/Scene.h"

#include <atomic>
#include <cassert>

#include "platform/core/Engine.h"

namespace tt {

namespace {
constexpr float defaultFixedStep = 0.02f;
// Frame times summed in a double can end a hair below a whole step; within this margin, in
// seconds, the step still runs now and not a frame late.
constexpr double stepTolerance = 1e-9;

// Shared by every scene, so that a stamp never repeats, even in a scene made where another was.
std::atomic<std::uint64_t> lastStructureStamp{0};
}  // namespace

// The scheduler's constructor only stores the address of `structureStamp`, so the stamp may be
// initialised after it. The first stamp is at least 1 and differs from the 0 in `updatesStamp`, so
// the first frame collects its updates.
Scene::Scene(Engine& engine_, std::string name_)
    : engine(engine_), name(std::move(name_)), root(std::make_shared<SceneObject>(*this, "")), routines(&structureStamp) {
    MarkStructureChanged();
}

// fetch_add returns the value before the addition, hence the + 1. Relaxed order is enough because
// only uniqueness counts.
void Scene::MarkStructureChanged() { structureStamp = lastStructureStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

// Members go in reverse order: physics and routines before the objects they refer to.
Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string objectName, SceneObject* parent) {
    SceneObject& target = parent != nullptr ? *parent : *root;
    auto object = std::make_shared<SceneObject>(*this, std::move(objectName));
    object->parent = &target;
    target.children.push_back(object);
    MarkStructureChanged();
    return *object;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& source, Vec3 position, SceneObject* parent) {
    SceneObject& object = source.Build(*this, parent);
    // Both setters take world values and work out the local ones through the parent: under an
    // unrotated, unscaled parent at (1, 0, 0), position (3, 0, 0) is stored as local (2, 0, 0).
    object.SetPosition(position);
    object.SetRotation(Quat::Identity());
    return object;
}

SceneObject& Scene::Instantiate(const TemplateRef& source, Vec3 position, SceneObject* parent) {
    assert(source.resolved && "template reference not resolved by the loader");
    return Instantiate(*source.resolved, position, parent);
}

SceneObject& Scene::Instantiate(const SceneObject& original, Vec3 position, SceneObject* parent) {
    assert(original.source && "only objects built from content can be copied");
    // Builds afresh from the source, so state the original gained since it was built is not
    // carried over.
    return Instantiate(*original.source, position, parent);
}

SceneObject* Scene::FindObject(std::string_view objectName) const {
    SceneObject* found = nullptr;
    std::function<bool(const SceneObject&)> search = [&](const SceneObject& object) {
        if (!object.IsActiveSelf() || object.IsDestroyed()) {
            return false;
        }
        // A child is tested before its own subtree, and that subtree before the next sibling, so a
        // match deep under the first child wins over a second child of that name. The root itself
        // is never tested.
        for (const auto& child : object.Children()) {
            if (child->IsActiveSelf() && !child->IsDestroyed() && child->name == objectName) {
                found = child.get();
                return true;
            }
            if (search(*child)) {
                return true;
            }
        }
        return false;
    };
    search(*root);
    return found;
}

void Scene::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& object) {
        // The index and the size read anew each time let `visit` add children to the list being
        // walked; those appended are visited too.
        for (std::size_t i = 0; i < object.children.size(); ++i) {
            SceneObject& child = *object.children[i];
            visit(child);
            walk(child);
        }
    };
    walk(*root);
}

void Scene::Track(Component& component) { tracked.emplace_back(&component); }

const std::vector<ComponentRef<Component>>& Scene::Tracked() const {
    std::erase_if(tracked, [](const ComponentRef<Component>& ref) { return ref.Get() == nullptr; });
    return tracked;
}

float Scene::FixedStep() const { return physics ? physics->FixedStep() : defaultFixedStep; }

Vec3 Scene::Gravity() const { return physics ? physics->Gravity() : Vec3{0.0f, -9.81f, 0.0f}; }

std::vector<Component*> Scene::ActiveComponents() const {
    // A snapshot, so that callers can run start-ups that change the tree while they go through the
    // list.
    std::vector<Component*> active;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& object) {
        if (!object.IsActiveSelf() || object.IsDestroyed()) {
            return;
        }
        for (const auto& component : object.Components()) {
            active.push_back(component.get());
        }
        for (const auto& child : object.Children()) {
            walk(*child);
        }
    };
    walk(*root);
    return active;
}

void Scene::CollectUpdates() {
    updates.clear();
    for (Component* component : ActiveComponents()) {
        if (component->hasUpdate) {
            updates.push_back(component);
        }
    }
    updatesStamp = structureStamp;
}

void Scene::StartPending() {
    // Most frames add and show nothing: skip the walk then.
    if (!hasPendingStarts) {
        return;
    }
    // Cleared before the passes, so a mark made by a start-up survives and the next frame walks
    // again.
    hasPendingStarts = false;
    // A start-up may create or activate objects whose components start in the same pass.
    for (bool hasStartedAny = true; hasStartedAny;) {
        hasStartedAny = false;
        for (Component* component : ActiveComponents()) {
            if (component->hasStarted) {
                continue;
            }
            const SceneObject& object = component->Object();
            if (object.IsDestroyed() || !object.IsActiveInHierarchy()) {
                continue;  // deactivated by an earlier start-up in this pass
            }
            component->hasStarted = true;
            component->Start();
            hasStartedAny = true;
        }
    }
}

void Scene::RunFrame(float unscaledFrameTime) {
    unscaledDeltaTime = unscaledFrameTime;
    const float frameTime = unscaledFrameTime * timeScale;
    deltaTime = frameTime;
    time += frameTime;
    // The engine's one frame counter, this frame included (it counts the frame at its end).
    frameCount = engine.FrameCount() + 1;
    // Set before any component runs, so a wait begun in this frame's start-ups or updates counts
    // from its time: at time 10, a wait of 2 seconds is over at 12.
    routines.SetClock(time, frameCount);

    // Comes before the update list is collected, so objects created by a start-up get their first
    // update in this same frame.
    StartPending();

    if (updatesStamp != structureStamp) {
        CollectUpdates();
    }
    // Objects go only at the end of the frame, so the list's pointers hold through it; while
    // the structure stays as it was collected, every object in it is still active.
    for (Component* component : updates) {
        if (structureStamp != updatesStamp) {
            const SceneObject& object = component->Object();
            if (object.IsDestroyed() || !object.IsActiveInHierarchy()) {
                continue;
            }
        }
        if (component->hasStarted) {
            component->Update();
        }
    }

    if (physics) {
        const double step = physics->FixedStep();
        // Time short of a step carries over: with a step of 0.02 and frames of 0.03, the first
        // frame runs one step and keeps 0.01, the second has 0.04 and runs two. A frame time of 0
        // adds nothing, so no step falls due.
        physicsAccumulator += frameTime;
        while (physicsAccumulator + stepTolerance >= step) {
            physics->Step();
            physicsAccumulator -= step;
        }
    }

    routines.ResumeDue(time, frameCount);
    tweens.Advance(frameTime);
    FlushDestroyed();
}

void Scene::FlushDestroyed() {
    // Destroy appends to `pendingDestroy`, so the index loop also reaches the descendants it
    // queues. An OnDestroy that destroys further objects fills the emptied queue again, which
    // brings another round.
    while (!pendingDestroy.empty()) {
        // Objects moved under a destroyed parent after it was destroyed go with it too.
        for (std::size_t i = 0; i < pendingDestroy.size(); ++i) {
            if (SceneObject* object = pendingDestroy[i].Get()) {
                for (std::size_t c = 0; c < object->children.size(); ++c) {
                    object->children[c]->Destroy();
                }
            }
        }
        std::vector<ObjectRef> batch;
        batch.swap(pendingDestroy);
        MarkStructureChanged();
        for (const ObjectRef& ref : batch) {
            SceneObject* object = ref.Get();
            if (object == nullptr) {
                continue;
            }
            // The whole batch is notified before any of it is removed, so an OnDestroy can still
            // reach its parent and children.
            for (const auto& component : object->components) {
                component->OnDestroy();
            }
        }
        for (const ObjectRef& ref : batch) {
            SceneObject* object = ref.Get();
            if (object == nullptr || object->parent == nullptr) {
                continue;
            }
            SceneObject* parent = object->parent;
            if (parent->IsDestroyed()) {
                continue;  // goes with its parent
            }
            std::erase_if(parent->children, [object](const auto& child) { return child.get() == object; });
        }
    }
    // Catches owners that were destroyed or hidden after the routine phase, for example by an
    // OnDestroy above.
    routines.EndOrphans();
}

void Scene::AdoptKeptObjects(Scene& other) {
    hasPendingStarts = true;
    MarkStructureChanged();
    other.MarkStructureChanged();
    auto& otherTop = other.root->children;
    for (auto it = otherTop.begin(); it != otherTop.end();) {
        if ((*it)->IsKeptAcrossSceneLoads() && !(*it)->IsDestroyed()) {
            std::shared_ptr<SceneObject> kept = *it;
            it = otherTop.erase(it);
            kept->parent = root.get();
            kept->SetSceneRecursive(*this);
            root->children.push_back(kept);
        } else {
            ++it;
        }
    }
    // What was tracked on the kept objects is tracked here now.
    std::erase_if(other.tracked, [this](const ComponentRef<Component>& ref) {
        // True drops the entry from `other`: gone components are dropped, those still in that
        // scene stay, and those now in this scene are copied over first. This relies on
        // SetSceneRecursive having run above.
        const Component* component = ref.Get();
        if (component == nullptr || &component->Object().GetScene() != this) {
            return component == nullptr;
        }
        tracked.push_back(ref);
        return true;
    });
}

}  // namespace tt
