/*
 * Finds a component by type name and calls one of the operations it describes, for names written
 * as "Type.Operation". A name is first split at its dot, then a receiver is looked for on the
 * target or by a depth-first walk of the scene, and the receiver fills an OperationList in which
 * the operation is looked up. CheckOperation stops there and returns the reason for a failure,
 * while InvokeOperation and InvokeShownOperation go on to make the call. ResolveOperation works on
 * plain names alone, taking a list such as OfferedOperations builds. No state is kept between
 * calls.
 */
#include "platform/ui/UiOperation.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace tt {

namespace {

// Compares type names exactly and returns the first match in the object's component order. The
// object keeps ownership of the component.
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
    // A given target settles the search: when it lacks the type the result is null, and the rest
    // of the tree is not tried.
    if (const SceneObject* object = target.Get()) {
        return FindOn(*object, parsed.type);
    }
    // Two walks, so that a shown component wins even when a hidden one of the same type comes
    // earlier in the hierarchy. The second walk accepts hidden ones too.
    if (Component* shown = FindComponentByType(root, parsed.type, true)) {
        return shown;
    }
    return FindComponentByType(root, parsed.type, false);
}

/// The first shown button in `object`'s tree whose press calls `name`, or null.
SceneObject* ShownButtonCalling(SceneObject& object, const std::string& name) {
    // A hidden or destroyed object ends the walk for its whole subtree. Testing each object's own
    // flag is therefore enough, as its parents below the starting object have already passed.
    if (object.IsDestroyed() || !object.IsActiveSelf()) {
        return nullptr;
    }
    // The whole text is compared, so `name` must be spelled as the button holds it, type included.
    if (const Button* button = object.GetComponent<Button>();
        button && (button->onClick == name || button->alsoOnClick == name)) {
        return &object;
    }
    for (const auto& child : object.Children()) {
        if (SceneObject* found = ShownButtonCalling(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

/// False, with `why` in `error` when there is one.
bool Fail(std::string* error, std::string why) {
    // Callers may pass no `error`. The result is false either way, so a caller can return it
    // directly.
    if (error != nullptr) {
        *error = std::move(why);
    }
    return false;
}

}  // namespace

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

bool ParseOperationName(std::string_view name, OperationName& out) {
    const std::size_t dot = name.find('.');
    // Needs exactly one dot with text on both sides. "UIManager.OpenAgain" splits at index 9,
    // while "OpenAgain", ".OpenAgain", "UIManager." and "A.B.C" are refused with `out` left as it
    // was.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() ||
        name.find('.', dot + 1) != std::string_view::npos) {
        return false;
    }
    out.type = std::string(name.substr(0, dot));
    out.operation = std::string(name.substr(dot + 1));
    return true;
}

Component* FindComponentByType(const SceneObject& root, std::string_view type, bool isOnlyShown) {
    // Destroyed objects are passed over with their children in both modes; hidden ones only when
    // `isOnlyShown` is set.
    if (root.IsDestroyed() || (isOnlyShown && !root.IsActiveSelf())) {
        return nullptr;
    }
    // The object's own components come before its children's, which makes the result the first in
    // hierarchy order.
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

// Picks the receiver by the same rule as InvokeOperation but calls nothing. Which component is
// picked depends on what is shown at that moment.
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
        // The message lists what the component does offer, so that a misspelled operation can be
        // put right from the text alone.
        const std::string known = operations.Names();
        return parsed.type + " has no operation \"" + parsed.operation + "\"" +
               (known.empty() ? " (it offers none)" : " (it has " + known + ")");
    }
    return {};
}

bool InvokeOperation(const std::string& name, const ObjectRef& target, Scene& scene, SceneObject& caller,
                     std::string* error) {
    const auto fail = [error](std::string why) { return Fail(error, std::move(why)); };
    OperationName parsed;
    if (!ParseOperationName(name, parsed)) {
        return fail("\"" + name + "\" is not \"Type.Operation\"");
    }
    Component* receiver = Receiver(parsed, target, scene.Root());
    if (receiver == nullptr) {
        return fail("no " + parsed.type + " for \"" + name + "\"");
    }
    // `call` is a pointer obtained from this list, so the list has to stay in scope until the call
    // has returned.
    OperationList operations;
    receiver->DescribeOperations(operations);
    const OperationList::Call* call = operations.Find(parsed.operation);
    if (call == nullptr) {
        return fail(parsed.type + " has no operation \"" + parsed.operation + "\"");
    }
    (*call)(caller);
    return true;
}

std::vector<std::string> OfferedOperations(const ComponentRegistry& registry) {
    std::vector<std::string> offered;
    for (const std::string& type : registry.Names()) {
        // A bare component answers what it offers; nothing is called.
        const std::unique_ptr<Component> component = registry.Create(type);
        // A new list for each type keeps one type's operations from being prefixed with another's
        // name.
        OperationList operations;
        component->DescribeOperations(operations);
        for (const std::string& operation : operations.NameList()) {
            offered.push_back(type + "." + operation);
        }
    }
    return offered;
}

std::string ResolveOperation(const std::string& name, const std::vector<std::string>& offered, std::string* error) {
    // A full name that is offered is returned before the search by bare name starts.
    if (std::find(offered.begin(), offered.end(), name) != offered.end()) {
        return name;
    }
    std::vector<std::string> matches;
    // A name with a dot that was not found above gets no second chance: it goes straight to the
    // unknown operation message.
    if (name.find('.') == std::string::npos) {
        for (const std::string& qualified : offered) {
            // The dot is part of the compared ending, so "StartGame" matches "UIManager.StartGame"
            // but "Game" does not. The length test asks for at least one character of type before
            // the dot.
            if (qualified.size() > name.size() + 1 && qualified.ends_with("." + name)) {
                matches.push_back(qualified);
            }
        }
    }
    if (matches.size() == 1) {
        return matches.front();
    }
    if (error != nullptr) {
        *error = matches.empty() ? "unknown operation \"" + name + "\" (known: " + JoinNames(offered) + ")"
                                 : "\"" + name + "\" is offered by more than one type: name one of " + JoinNames(matches);
    }
    return {};
}

bool InvokeShownOperation(const std::string& name, const ObjectRef& target, Scene& scene, std::string* error) {
    const auto fail = [error](std::string why) { return Fail(error, std::move(why)); };
    OperationName parsed;
    if (!ParseOperationName(name, parsed)) {
        return fail("\"" + name + "\" is not \"Type.Operation\"");
    }
    // Unlike Receiver, the search without a target has no second walk over hidden components, so a
    // type that is present but hidden fails here.
    Component* receiver = target ? FindOn(*target.Get(), parsed.type) : FindComponentByType(scene.Root(), parsed.type, true);
    if (receiver == nullptr) {
        return fail(target ? "the target \"" + target->name + "\" has no " + parsed.type
                           : "no " + parsed.type + " is shown");
    }
    OperationList operations;
    receiver->DescribeOperations(operations);
    const OperationList::Call* call = operations.Find(parsed.operation);
    if (call == nullptr) {
        return fail(parsed.type + " has no operation \"" + parsed.operation + "\"");
    }
    // An operation that makes no use of its caller still has to be given one, and the receiver's
    // own object serves.
    SceneObject* caller = &receiver->Object();
    if (operations.UsesCaller(parsed.operation)) {
        // The button is searched for from the scene's root, not below the receiver, since it may
        // sit anywhere in the hierarchy. Finding none fails before anything has been called.
        caller = ShownButtonCalling(scene.Root(), name);
        if (caller == nullptr) {
            return fail("no shown button calls \"" + name + "\"");
        }
    }
    (*call)(*caller);
    return true;
}

}  // namespace tt
