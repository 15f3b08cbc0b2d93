// A node of the scene hierarchy: name, tag, activation, transform, children and components.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace tt {

class Scene;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    std::string name;
    std::string tag;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();
    /// The template this object was built from, so that it can be copied.
    std::shared_ptr<const ObjectTemplate> source;

    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Scene& GetScene() const { return *scene; }

    // Activation
    bool IsActiveSelf() const { return isActiveSelf; }
    /// Active itself and through every parent.
    bool IsActiveInHierarchy() const;
    void SetActive(bool isActive);

    // Transform
    /// Position, rotation and lossy scale in the world, found in one walk up the parents.
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    Pose WorldPose() const;
    /// A number that changes whenever the world pose may have changed and stays while it holds.
    std::uint64_t WorldPoseNumber() const {
        if (poseCache.checkedInPass != 0 && poseCache.checkedInPass == currentPoseCheckPass) {
            return poseCache.number;  // already found fresh in this pass
        }
        return FreshPose(), poseCache.number;
    }
    /// What the world pose follows from: the object's own place and its parent's pose number.
    struct PoseSource {
        Pose own;
        std::uint64_t aboveNumber = 0;
    };
    /// True when `source` is still what the world pose follows from (so the pose is the same as
    /// when it was taken); otherwise takes it anew and returns false.
    bool IsSamePoseSource(PoseSource& source) const {
        const std::uint64_t aboveNumber = parent != nullptr ? parent->WorldPoseNumber() : 0;
        // Bit for bit, as FreshPose compares.
        if (aboveNumber == source.aboveNumber && aboveNumber != 0 &&
            std::memcmp(&localPosition, &source.own.position, sizeof(Vec3)) == 0 &&
            std::memcmp(&localRotation, &source.own.rotation, sizeof(Quat)) == 0 &&
            std::memcmp(&localScale, &source.own.scale, sizeof(Vec3)) == 0) {
            return true;
        }
        source.own = {localPosition, localRotation, localScale};
        source.aboveNumber = aboveNumber;
        return false;
    }
    /// While one lives, no object's place changes: each object's pose is checked against its
    /// own place and its parents' once, however many children ask for it.
    class PoseCheckPass {
    public:
        PoseCheckPass();
        ~PoseCheckPass();
        PoseCheckPass(const PoseCheckPass&) = delete;
        PoseCheckPass& operator=(const PoseCheckPass&) = delete;

    private:
        std::uint64_t outer;
    };
    /// The pass this thread is in (0: none); places change only on the thread that owns the scene.
    static inline thread_local std::uint64_t currentPoseCheckPass = 0;
    Vec3 Position() const;
    void SetPosition(Vec3 worldPosition);
    Quat Rotation() const;
    void SetRotation(Quat worldRotation);
    /// Product of the scales down the hierarchy.
    Vec3 LossyScale() const;
    Vec3 Forward() const { return Rotation().Forward(); }
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;

    // Hierarchy
    /// The parent, or null for an object at the top of the scene.
    SceneObject* Parent() const;
    /// Moves the object under `newParent` (the top of the scene when null), keeping its world
    /// position and rotation when `keepWorld`.
    void SetParent(SceneObject* newParent, bool keepWorld = true);
    std::size_t ChildCount() const { return children.size(); }
    SceneObject& Child(std::size_t index) const { return *children.at(index); }
    /// The first direct child with this name, or null.
    SceneObject* FindChild(std::string_view childName) const;
    /// A descendant by a path of names separated by '/', or null.
    SceneObject* FindByPath(std::string_view path) const;
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children; }

    // Components
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Lifetime
    /// Marks the object and its children for destruction at the end of the frame.
    void Destroy();
    /// Marked for destruction (it goes at the end of this frame).
    bool IsDestroyed() const { return isDestroyed; }
    /// Kept, with its children, when another scene is loaded.
    void KeepAcrossSceneLoads() { isKeptAcrossLoads = true; }
    bool IsKeptAcrossSceneLoads() const { return isKeptAcrossLoads; }

private:
    friend class Scene;
    void SetSceneRecursive(Scene& newScene);

    Scene* scene;
    SceneObject* parent = nullptr;  // null only for the scene's hidden root
    std::vector<std::shared_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    /// The world pose, found again only when the object's own place differs by a bit from
    /// the one it was found from, or its parent's pose was found again since.
    const Pose& FreshPose() const;

    // So that a cached pose is always the one the arithmetic gives. Each pose found takes a
    // number no other pose of any object has, so a parent that is another object (even one
    // made where a freed one was) never matches the number the pose was found at.
    struct PoseCache {
        Pose own;                       // the place the pose was found from
        std::uint64_t aboveNumber = 0;  // and the parent's pose, by its number (0: no parent)
        Pose pose;
        std::uint64_t number = 0;         // this pose's (0: none found yet)
        std::uint64_t checkedInPass = 0;  // the pose check pass that last found it fresh
    };
    mutable PoseCache poseCache;
    bool isActiveSelf = true;
    bool isDestroyed = false;
    bool isKeptAcrossLoads = false;
};

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children) {
        if (T* found = child->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->hasUpdate = HasOwnUpdate<T>();
    return static_cast<T&>(AddComponent(std::move(component)));
}

template <class T>
ComponentRef<T>::ComponentRef(T* component_) : object(component_ ? &component_->Object() : nullptr), component(component_) {}

template <class T>
bool TypedComponentRefField<T>::Bind(SceneObject* object) {
    T* component = object ? object->GetComponent<T>() : nullptr;
    ref = ComponentRef<T>(component);
    return component != nullptr;
}

template <class T>
SceneObject* TypedComponentRefField<T>::BoundObject() const {
    T* component = ref.Get();
    return component ? &component->Object() : nullptr;
}

}  // namespace tt
