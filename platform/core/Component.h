// A behaviour attached to a scene object: start-up before its first active frame, a per-frame
// update, contact callbacks from the physics step, timed routines, and named fields.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Operations.h"
#include "platform/core/Routine.h"
#include "platform/core/StateWriter.h"

namespace tt {

/// Faults in authored data that field types alone cannot show, found after a content file
/// is built: each names the field inside the component ("boxes/0/capacity") and the fault.
struct ContentFaultReport {
    std::vector<std::pair<std::string, std::string>> faults;
    void Fault(std::string fieldPath, std::string message) { faults.emplace_back(std::move(fieldPath), std::move(message)); }
};

class Engine;
class Scene;
class SceneObject;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The registered type name, as content files name it.
    virtual const char* TypeName() const = 0;
    /// Declares the component's fields (names and storage); defaults are the members' own.
    virtual void DescribeFields(FieldVisitor& visitor) { (void)visitor; }

    /// Writes what an observer may see of the component's state as it runs (the headless
    /// mode's dump): its own fields, in the order the dump lists them.
    virtual void DescribeState(StateWriter& out) const { (void)out; }

    /// Lists the operations the user interface may call by name (a button's "Type.Operation").
    virtual void DescribeOperations(OperationList& operations) { (void)operations; }

    /// Checks authored values once the file is built and its references resolved.
    virtual void ValidateContent(ContentFaultReport& report) const { (void)report; }

    /// Once the component is attached to its object, before any field is loaded.
    virtual void OnAttached() {}
    /// Start-up, before the first frame in which the component is active.
    virtual void Start() {}
    /// Every frame while the object is active in the hierarchy.
    virtual void Update() {}
    /// A trigger volume and this object began to touch (`other` is the other object).
    virtual void OnTriggerEnter(SceneObject& other) { (void)other; }
    /// A solid contact with `other` began.
    virtual void OnCollisionEnter(SceneObject& other) { (void)other; }
    /// The object is going away at the end of this frame.
    virtual void OnDestroy() {}

    SceneObject& Object() const { return *owner; }
    Scene& GetScene() const;
    Engine& GetEngine() const;
    bool HasStarted() const { return hasStarted; }
    /// False when the component's type has no Update of its own: the frame passes it by.
    bool HasUpdate() const { return hasUpdate; }

    /// Starts a timed routine owned by this component's object; its first step runs now.
    void StartRoutine(Routine routine);

private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentRegistry;
    SceneObject* owner = nullptr;
    bool hasStarted = false;
    bool hasUpdate = true;  // cleared by those who know the type (AddComponent<T>, the registry)
};

/// Whether T, or a class between it and Component, overrides Update.
template <class T>
constexpr bool HasOwnUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}

}  // namespace tt
