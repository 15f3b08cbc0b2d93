/*
 * Turns a "Type.Operation" string into a call on a live component. Checking and invoking take the
 * same path: split the name, pick the receiving component, let it describe its operations, and
 * look the wanted one up. The check stops there and words the failure for whoever wrote the
 * content. Invoking does the whole lookup again, so it depends on the scene as it is at the call
 * and not on an earlier check.
 */
#include "platform/ui/UiOperation.h"

#include "platform/core/Scene.h"

namespace tt {

namespace {

Component* FindOn(const SceneObject& object, std::string_view type) {
    for (const auto& component : object.Components()) {
        if (component->TypeName() == type) {
            return component.get();
        }
    }
    return nullptr;
}

/// The component a call goes to: on `target`, or the first of its type in the tree.
Component* Receiver(const OperationName& parsed, const ObjectRef& target, const SceneObject& root) {
    // A target that yields an object settles the matter: if that object lacks the type the result
    // is null, with no search of the tree.
    if (const SceneObject* object = target.Get()) {
        return FindOn(*object, parsed.type);
    }
    // Two passes, so a shown component wins over a hidden one that comes earlier in the tree.
    if (Component* shown = FindComponentByType(root, parsed.type, true)) {
        return shown;
    }
    return FindComponentByType(root, parsed.type, false);
}

}  // namespace

bool ParseOperationName(std::string_view name, OperationName& out) {
    const std::size_t dot = name.find('.');
    // Exactly one dot with text on both sides: "A.B" passes, while "AB", ".B", "A." and "A.B.C"
    // fail and leave `out` untouched.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() ||
        name.find('.', dot + 1) != std::string_view::npos) {
        return false;
    }
    out.type = std::string(name.substr(0, dot));
    out.operation = std::string(name.substr(dot + 1));
    return true;
}

Component* FindComponentByType(const SceneObject& root, std::string_view type, bool isOnlyShown) {
    // Returning here skips the whole subtree, so testing each object's own flag on the way down
    // covers its ancestors up to `root`. Whatever lies above `root` is not looked at.
    if (root.IsDestroyed() || (isOnlyShown && !root.IsActiveSelf())) {
        return nullptr;
    }
    if (Component* own = FindOn(root, type)) {
        return own;
    }
    for (const auto& child : root.Children()) {
        if (Component* found = FindComponentByType(*child, type, isOnlyShown)) {
            return found;
        }
    }
    return nullptr;
}

std::string CheckOperation(const std::string& name, const ObjectRef& target, const SceneObject& root) {
    OperationName parsed;
    if (!ParseOperationName(name, parsed)) {
        return "must name an operation as \"Type.Operation\", like \"UIManager.OpenAgain\", not \"" + name + "\"";
    }
    Component* receiver = Receiver(parsed, target, root);
    if (receiver == nullptr) {
        return target ? "the target \"" + target->name + "\" has no " + parsed.type
                      : "no " + parsed.type + " to call \"" + name + "\" on (name its object with \"target\")";
    }
    OperationList operations;
    receiver->DescribeOperations(operations);
    if (operations.Find(parsed.operation) == nullptr) {
        const std::string known = operations.Names();
        return parsed.type + " has no operation \"" + parsed.operation + "\"" +
               (known.empty() ? " (it offers none)" : " (it has " + known + ")");
    }
    return {};
}

bool InvokeOperation(const std::string& name, const ObjectRef& target, Scene& scene, SceneObject& caller,
                     std::string* error) {
    const auto fail = [&](std::string why) {
        // The reason is optional: a caller that passes null still gets false.
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    OperationName parsed;
    if (!ParseOperationName(name, parsed)) {
        return fail("\"" + name + "\" is not \"Type.Operation\"");
    }
    Component* receiver = Receiver(parsed, target, scene.Root());
    if (receiver == nullptr) {
        return fail("no " + parsed.type + " for \"" + name + "\"");
    }
    OperationList operations;
    receiver->DescribeOperations(operations);
    const OperationList::Call* call = operations.Find(parsed.operation);
    if (call == nullptr) {
        return fail(parsed.type + " has no operation \"" + parsed.operation + "\"");
    }
    (*call)(caller);
    return true;
}

}  // namespace tt
