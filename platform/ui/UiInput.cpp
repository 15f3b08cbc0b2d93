/*
 * Routes one frame of pointer, wheel and text input through the laid-out widgets and hands the
 * game what is left. Route lays out the canvases, rebuilds the target list, drops references to
 * widgets no longer shown, then runs press, drag and release in the order the edges happened.
 * These steps share `owner`, which says whose press it is, and the `pressed`, `scrolling` and
 * `focused` references that outlive the frame. A release merely records a click; Route performs it
 * at the very end. The two static finders do their own layout and use none of this state.
 */
#include "platform/ui/UiInput.h"

#include <cmath>
#include <functional>

#include "platform/core/Scene.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace tt {

namespace {

/// How far a press in an open list may move, in reference pixels, and still be a tap.
constexpr float tapSlop = 24.0f;

bool IsShown(const Component* component) {
    return component != nullptr && !component->Object().IsDestroyed() && component->Object().IsActiveInHierarchy();
}

/// The rectangle the widget's open list lives in: the whole canvas.
Rect CanvasBounds(const CanvasFrame& frame) { return frame.Bounds(); }

}  // namespace

// Walks depth first, parent before children and siblings in order, so a later candidate is drawn
// above an earlier one. An inactive or destroyed object cuts off its whole subtree. `clip` is
// passed by value, so a mask narrows it for its own descendants and not for its siblings.
void UiInput::CollectCandidates(SceneObject& object, std::size_t canvas, std::optional<Rect> clip) {
    if (!object.IsActiveSelf() || object.IsDestroyed()) {
        return;
    }
    if (const RectTransform* transform = object.GetComponent<RectTransform>()) {
        Selectable* selectable = object.GetComponent<Selectable>();
        const Image* image = object.GetComponent<Image>();
        if (selectable != nullptr || image != nullptr) {
            candidates.push_back(
                {{&object, transform->rect, selectable, nullptr, clip}, canvas, image, dynamic_cast<Dropdown*>(selectable)});
        }
        // Done after the object's own candidate is stored: a mask clips what is below it, while
        // its own widget is bound just by the masks above.
        if (object.GetComponent<RectMask>() != nullptr) {
            clip = clip ? clip->Intersection(transform->rect) : transform->rect;
        }
    }
    for (const auto& child : object.Children()) {
        CollectCandidates(*child, canvas, clip);
    }
}

// The tree walk is repeated only when the layout number changes; the target list is rebuilt on
// each call. Targets point at frames inside `canvases`, so that vector must not be refilled
// without calling this again.
void UiInput::FindTargets() {
    if (candidatesLayout != layoutPlan.layoutNumber) {
        candidates.clear();
        for (std::size_t i = 0; i < canvases.size(); ++i) {
            CollectCandidates(canvases[i].canvas->Object(), i);
        }
        candidatesLayout = layoutPlan.layoutNumber;
    }
    // What a widget's own fields say may change from frame to frame without a layout change.
    targets.clear();
    openDropdown = nullptr;
    openDropdownFrame = nullptr;
    for (const Candidate& candidate : candidates) {
        const CanvasFrame& frame = canvases[candidate.canvas].frame;
        // A candidate without a selectable was collected for its image, so `image` is not null
        // when the right-hand side is evaluated.
        if (candidate.target.selectable != nullptr || candidate.image->isPointerTarget) {
            Target& target = targets.emplace_back(candidate.target);
            target.frame = &frame;
        }
        if (candidate.dropdown != nullptr && candidate.dropdown->IsOpen()) {
            openDropdown = candidate.dropdown;  // the last one is drawn on top
            openDropdownFrame = &frame;
        }
    }
}

std::string UiInput::TextInputText() const {
    const InputField* field = focused.Get();
    return field != nullptr ? field->Text() : std::string();
}

PointerState UiInput::Route(Scene& scene, const UiScreen& screen, const UiInputFrame& input) {
    // This replaces the frames that last frame's targets and `openDropdownFrame` point to, so
    // FindTargets has to follow before either is used.
    canvases = LayOutCanvases(scene, screen, layoutPlan);
    FindTargets();
    // Widgets hidden since the last frame let go.
    if (Selectable* widget = pressed.Get(); widget != nullptr && !IsShown(widget)) {
        widget->isPressed = false;
        pressed = {};
    }
    if (InputField* field = focused.Get(); field == nullptr || !IsShown(field)) {
        Unfocus();
    }
    if (Dropdown* list = scrolling.Get(); list != nullptr && (!IsShown(list) || !list->IsOpen())) {
        scrolling = {};
    }

    const PointerState& pointer = input.pointer;
    PointerState game;
    // Example: on a screen 960 pixels high the factor is 2, so a pointer at y = 480 reaches the
    // game as 960. A height of 0 would divide by zero, hence the fallback of 1.
    const float toReference = screen.height > 0 ? referenceHeight / static_cast<float>(screen.height) : 1.0f;
    game.position = {pointer.position.x * toReference, pointer.position.y * toReference, 0.0f};
    const Vec2 at{pointer.position.x, pointer.position.y};
    // Edges of one frame: a release and a new press leave the pointer held; a tap does not.
    const bool isReleaseFirst = pointer.isPressedThisFrame && pointer.isReleasedThisFrame && pointer.isHeld;
    // With both edges in one frame and the pointer still down, the release ends the earlier press,
    // so it must run before Press overwrites `owner` and `pressed`. With the pointer up it is a
    // whole tap: Press, Drag, then Release below.
    if (isReleaseFirst) {
        Release(at, game);
    }
    if (pointer.isPressedThisFrame) {
        Press(at, game);
    }
    if (pointer.isHeld || pointer.isPressedThisFrame) {
        Drag(at);
    }
    if (pointer.isReleasedThisFrame && !isReleaseFirst) {
        Release(at, game);
    }
    game.isHeld = pointer.isHeld && owner == Owner::Game;

    if (openDropdown != nullptr && input.wheel != 0.0f) {
        openDropdown->ScrollBy(-input.wheel * openDropdown->itemHeight);
    }
    // Runs before the click below, so a field focused by this frame's click gets text from the
    // next frame on.
    Type(input.textEdits);

    focusedRect.reset();
    if (InputField* field = focused.Get()) {
        for (const Target& target : targets) {
            if (target.selectable == field) {
                focusedRect = target.frame->ToScreen(target.rect);
            }
        }
    }
    // Cleared before the callbacks run, so the click cannot be performed again next frame.
    if (Selectable* widget = clicked.Get()) {
        clicked = {};
        auto* field = dynamic_cast<InputField*>(widget);
        if (field != nullptr && field != focused.Get()) {
            Unfocus();
        }
        if (onClick) {
            onClick(scene);
        }
        widget->OnClick();  // may load another scene: nothing of this one is touched after it
        // The router takes up the field only if its own flag is set after the click, which keeps
        // the flag and `focused` in agreement.
        if (field != nullptr && field->IsFocused()) {
            focused = ComponentRef<InputField>(field);
        }
    }
    return game;
}

// Assumes the press is the interface's and gives it to the game only when no target is hit. A
// press outside an open list closes the list and is used up: nothing beneath it reacts.
void UiInput::Press(Vec2 screenPoint, PointerState& game) {
    owner = Owner::Interface;
    if (openDropdown != nullptr) {
        // An open list is above everything: a press in it picks or scrolls, one outside closes it.
        const Vec2 point = openDropdownFrame->ToCanvas(screenPoint);
        Unfocus();
        if (openDropdown->ListRect(CanvasBounds(*openDropdownFrame)).Contains(point)) {
            scrolling = ComponentRef<Dropdown>(openDropdown);
            lastPoint = point;
            dragDistance = 0.0f;
        } else {
            openDropdown->Hide();
        }
        return;
    }
    const Target* hit = nullptr;
    for (const Target& target : targets) {
        if (target.Hits(target.frame->ToCanvas(screenPoint))) {
            hit = &target;  // later ones are drawn on top
        }
    }
    // Pressing the focused field again keeps the keyboard; a press on anything else, a plain image
    // included, gives it up.
    if (hit == nullptr || hit->selectable != focused.Get()) {
        Unfocus();
    }
    if (hit == nullptr) {
        owner = Owner::Game;
        game.isPressedThisFrame = true;
        return;
    }
    if (hit->selectable != nullptr) {
        pressed = ComponentRef<Selectable>(hit->selectable);
        // A widget that is not interactable is still remembered in `pressed` but stays unpressed,
        // and Release makes no click from that.
        hit->selectable->isPressed = hit->selectable->isInteractable;
    }
}

void UiInput::Drag(Vec2 screenPoint) {
    if (Dropdown* list = scrolling.Get(); list != nullptr && openDropdownFrame != nullptr) {
        const Vec2 point = openDropdownFrame->ToCanvas(screenPoint);
        const float moved = point.y - lastPoint.y;
        // Adds up the path travelled, not the distance from the start: 15 up and 15 back down
        // makes 30, which is past the slop and no longer a tap.
        dragDistance += std::fabs(moved);
        // Movement inside the slop is discarded rather than caught up later: after three moves of
        // 10 the list has scrolled by 10, from the third alone.
        if (dragDistance > tapSlop) {
            list->ScrollBy(moved);
        }
        lastPoint = point;
    }
    if (Selectable* widget = pressed.Get()) {
        for (const Target& target : targets) {
            if (target.selectable == widget) {
                // Sliding off the widget, or out of its clip, drops the pressed look and sliding
                // back restores it; Release reads this flag to decide on the click.
                widget->isPressed = widget->isInteractable && target.Hits(target.frame->ToCanvas(screenPoint));
            }
        }
    }
}

void UiInput::Release(Vec2 screenPoint, PointerState& game) {
    if (owner == Owner::Game) {
        game.isReleasedThisFrame = true;
    }
    owner = Owner::None;
    if (Dropdown* list = scrolling.Get()) {
        scrolling = {};
        // A path of exactly the slop still counts as a tap. A negative index means no option lies
        // under the point, and the list then stays open.
        if (dragDistance <= tapSlop && openDropdownFrame != nullptr) {
            const int index = list->ItemAt(CanvasBounds(*openDropdownFrame), openDropdownFrame->ToCanvas(screenPoint));
            if (index >= 0) {
                list->SetValue(index);
                list->Hide();
            }
        }
    }
    if (Selectable* widget = pressed.Get()) {
        if (widget->isPressed) {
            clicked = pressed;
        }
        widget->isPressed = false;
        pressed = {};
    }
}

// Clears the field's flag, the reference and the keyboard rectangle together. It is fine to call
// with nothing focused, as Route does when the field is gone.
void UiInput::Unfocus() {
    if (InputField* field = focused.Get()) {
        field->isFocused = false;
    }
    focused = {};
    focusedRect.reset();
}

void UiInput::Type(const std::vector<TextEdit>& edits) {
    for (const TextEdit& edit : edits) {
        // Looked up anew for each edit because Submit clears the focus: in the sequence Insert,
        // Submit, Insert, the last edit is dropped.
        InputField* field = focused.Get();
        if (field == nullptr) {
            return;
        }
        switch (edit.kind) {
            case TextEdit::Kind::Insert:
                field->Type(edit.text);
                break;
            case TextEdit::Kind::Backspace:
                field->Backspace();
                break;
            case TextEdit::Kind::Submit:
                Unfocus();
                break;
        }
    }
}

// Lays out with a throwaway plan, which also rewrites the `rect` of the transforms it places. The
// search stops at the first match, and an object of that name without a RectTransform does not
// match, though its children are still searched.
std::optional<Vec2> UiInput::FindWidgetCentre(const Scene& scene, const UiScreen& screen, std::string_view name) {
    for (const LaidOutCanvas& laid : LayOutCanvases(scene, screen)) {
        std::optional<Vec2> found;
        const std::function<void(const SceneObject&)> search = [&](const SceneObject& object) {
            if (found || !object.IsActiveSelf() || object.IsDestroyed()) {
                return;
            }
            if (const auto* transform = object.GetComponent<RectTransform>(); transform != nullptr && object.name == name) {
                found = laid.frame.ToScreen(transform->rect.Center());
                return;
            }
            for (const auto& child : object.Children()) {
                search(*child);
            }
        };
        search(laid.canvas->Object());
        if (found) {
            return found;
        }
    }
    return std::nullopt;
}

// Needs a non-null `error`, which is written on each failure path. The list must already be open,
// and finding an option may change its scroll position.
std::optional<Vec2> UiInput::FindOptionCentre(Scene& scene, const UiScreen& screen, std::string_view name, int index,
                                              std::string* error) {
    const std::vector<LaidOutCanvas> canvases = LayOutCanvases(scene, screen);
    Dropdown* dropdown = nullptr;
    const std::function<void(SceneObject&)> search = [&](SceneObject& object) {
        if (dropdown != nullptr || !object.IsActiveSelf() || object.IsDestroyed()) {
            return;
        }
        if (auto* found = object.GetComponent<Dropdown>(); found != nullptr && object.name == name) {
            dropdown = found;
            return;
        }
        for (const auto& child : object.Children()) {
            search(*child);
        }
    };
    for (const LaidOutCanvas& laid : canvases) {
        search(laid.canvas->Object());
    }
    const LaidOutCanvas* laid = dropdown != nullptr ? CanvasOf(canvases, dropdown->Object()) : nullptr;
    if (laid == nullptr) {
        *error = "no dropdown of that name is shown";
        return std::nullopt;
    }
    if (!dropdown->IsOpen()) {
        *error = "its list is not open (tap the dropdown first)";
        return std::nullopt;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= dropdown->options.size()) {
        *error = "it has options 0 to " + std::to_string(dropdown->options.size() - 1) + ", not " + std::to_string(index);
        return std::nullopt;
    }
    const Rect bounds = laid->frame.Bounds();
    const Rect list = dropdown->ListRect(bounds);
    const Rect row = dropdown->ItemRect(bounds, index);
    // Scrolls by just enough to bring the row's nearer edge level with the list's: with the list's
    // top at 400 and the row's at 460, the list scrolls by -60.
    if (row.max.y > list.max.y) {
        dropdown->ScrollBy(list.max.y - row.max.y);
    } else if (row.min.y < list.min.y) {
        dropdown->ScrollBy(list.min.y - row.min.y);
    }
    // The row's rectangle is asked for again because the scrolling above may have moved it.
    return laid->frame.ToScreen(dropdown->ItemRect(bounds, index).Center());
}

}  // namespace tt
