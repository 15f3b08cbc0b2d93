// Operations named in content as "Type.Operation" ("UIManager.OpenAgain"): found on a given
// target object, or on the one component of that type in the scene, and called.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ObjectRef.h"

namespace tt {

class Component;
class ComponentRegistry;
class Scene;
class SceneObject;

struct OperationName {
    std::string type;
    std::string operation;
};

/// Splits "Type.Operation"; false when `name` is not of that form.
bool ParseOperationName(std::string_view name, OperationName& out);

/// The first component of type `type` in `root`'s tree (hierarchy order), or null; with
/// `isOnlyShown` only among objects active in the hierarchy.
Component* FindComponentByType(const SceneObject& root, std::string_view type, bool isOnlyShown);

/// Why `name` cannot be called with `target` (or, without one, on the one component of its type
/// under `root`); "" when it can.
std::string CheckOperation(const std::string& name, const ObjectRef& target, const SceneObject& root);

/// Calls `name` for `caller` (the pressed button) on `target`, or on the first shown component of
/// its type in `scene` (any one when none is shown). False, with the reason in `error`, when there
/// is nothing to call.
bool InvokeOperation(const std::string& name, const ObjectRef& target, Scene& scene, SceneObject& caller,
                     std::string* error);

/// `names` joined by ", ", for a message that lists the known ones.
std::string JoinNames(const std::vector<std::string>& names);

/// Every operation the registered component types offer, as "Type.Operation": the types in the
/// registry's order, each one's operations in its own.
std::vector<std::string> OfferedOperations(const ComponentRegistry& registry);

/// The "Type.Operation" that `name` means among `offered`: itself, or the one offered operation
/// of that bare name ("StartGame"). "" with the reason (naming the offered ones) in `error` when
/// there is none or more than one.
std::string ResolveOperation(const std::string& name, const std::vector<std::string>& offered, std::string* error);

/// Calls `name` ("Type.Operation") as a button's press would, without a button: on `target`, or
/// on the first shown component of its type. An operation that acts on its button acts on the
/// shown button that calls it. False, with the reason in `error`, when nothing shown takes it.
bool InvokeShownOperation(const std::string& name, const ObjectRef& target, Scene& scene, std::string* error);

}  // namespace tt
