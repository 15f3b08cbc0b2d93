// Handles to scene objects and components that can outlive them: they answer whether the
// object still exists. An object destroyed during a frame stays readable until the frame ends.
#pragma once

#include <cassert>
#include <memory>

namespace tt {

class SceneObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object);                         // NOLINT: a handle is made from any object pointer
    ObjectRef(SceneObject& object) : ObjectRef(&object) {}  // NOLINT

    /// The object, or null once it is gone (or for an empty handle).
    SceneObject* Get() const { return object.lock().get(); }
    /// The object, which must still exist: ask `Get()` or the handle itself first when it may not.
    SceneObject* operator->() const { return Checked(); }
    SceneObject& operator*() const { return *Checked(); }
    bool IsAlive() const { return !object.expired(); }
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }
    bool operator==(const SceneObject* other) const { return Get() == other; }

private:
    SceneObject* Checked() const {
        SceneObject* alive = Get();
        assert(alive != nullptr && "ObjectRef used after its object was destroyed (or while empty)");
        return alive;
    }

    std::weak_ptr<SceneObject> object;
};

/// A component of a scene object; empty once the object is gone.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component_);  // NOLINT
    T* Get() const { return object.IsAlive() ? component : nullptr; }
    /// The component, whose object must still exist.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ComponentRef& other) const { return Get() == other.Get(); }
    ObjectRef ObjectHandle() const { return object; }

private:
    T* Checked() const {
        T* alive = Get();
        assert(alive != nullptr && "ComponentRef used after its object was destroyed (or while empty)");
        return alive;
    }

    ObjectRef object;
    T* component = nullptr;
};

}  // namespace tt
