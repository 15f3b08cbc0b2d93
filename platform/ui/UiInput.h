// Input routing: each frame the pointer, typing and the wheel go through the scene's widgets
// before the game sees them. A press that lands on a shown interactive widget, or on a shown
// image that is a pointer target (a panel that covers the view), belongs to the interface until
// its release: the game never hears of it. Every other press is the game's, with the pointer in
// reference pixels (the screen scaled to 1920 pixels high), so a drag of the same share of the
// screen is the same drag on every screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/Rect.h"
#include "platform/input/InputEvents.h"
#include "platform/core/PointerState.h"
#include "platform/ui/UiLayout.h"

namespace tt {

class Dropdown;
class Image;
class InputField;
class Scene;
class Selectable;

/// One frame's input as the platform delivers it.
struct UiInputFrame {
    PointerState pointer;  ///< screen pixels from the bottom-left
    std::vector<TextEdit> textEdits;
    float wheel = 0.0f;
};

class UiInput {
public:
    /// The height of the game's pointer space, in reference pixels.
    static constexpr float referenceHeight = 1920.0f;

    /// Lays out the scene's canvases on `screen` and routes `input`: presses, the pressed look,
    /// clicks (at most one per frame, last, since a click may load another scene), the open
    /// dropdown's scrolling and choice, typing into the focused field. Returns the pointer as the
    /// game sees it.
    PointerState Route(Scene& scene, const UiScreen& screen, const UiInputFrame& input);

    /// Heard of every click just before the widget acts on it (the game's tap sound).
    std::function<void(Scene&)> onClick;

    /// A text field has the keyboard (the platform shows a phone's keyboard while it does).
    bool WantsTextInput() const { return static_cast<bool>(focused); }
    /// The focused field in screen pixels, for the platform to keep the keyboard clear of it.
    std::optional<Rect> TextInputRect() const { return focusedRect; }
    /// The focused field's text ("" with none): where a platform's keyboard edits from.
    std::string TextInputText() const;
    /// The current press belongs to the interface.
    bool IsPressOnInterface() const { return owner == Owner::Interface; }

    /// The centre, in screen pixels, of the shown widget named `name` (the first in drawing
    /// order), or nullopt.
    static std::optional<Vec2> FindWidgetCentre(const Scene& scene, const UiScreen& screen, std::string_view name);
    /// The centre, in screen pixels, of option `index` in the open list of the shown dropdown
    /// named `name`, scrolling the list first so that the option shows, as a swipe would. On
    /// failure nullopt, with the reason in `error`.
    static std::optional<Vec2> FindOptionCentre(Scene& scene, const UiScreen& screen, std::string_view name, int index,
                                                std::string* error);

private:
    enum class Owner { None, Game, Interface };
    struct Target {
        SceneObject* object = nullptr;
        Rect rect;
        Selectable* selectable = nullptr;
        const CanvasFrame* frame = nullptr;
        std::optional<Rect> clip;
        bool Hits(Vec2 canvasPoint) const { return rect.Contains(canvasPoint) && (!clip || clip->Contains(canvasPoint)); }
    };
    /// A shown widget that is a target, or may become one, while the layout holds: a selectable,
    /// or an image (a target while it says so).
    struct Candidate {
        Target target;  // its frame unset: the canvases are laid out anew every frame
        std::size_t canvas = 0;
        const Image* image = nullptr;
        Dropdown* dropdown = nullptr;
    };

    /// `clip`: the masks above, in canvas units; a target takes presses only inside it.
    void CollectCandidates(SceneObject& object, std::size_t canvas, std::optional<Rect> clip = std::nullopt);
    void FindTargets();
    void Press(Vec2 screenPoint, PointerState& game);
    void Drag(Vec2 screenPoint);
    void Release(Vec2 screenPoint, PointerState& game);
    void Unfocus();
    void Type(const std::vector<TextEdit>& edits);

    // Found again when the layout changes (and with it when the scene's structure does).
    LayoutPlan layoutPlan;
    std::vector<Candidate> candidates;
    std::uint64_t candidatesLayout = 0;  // the layout number they were found in (0: never)

    // Rebuilt every frame.
    std::vector<LaidOutCanvas> canvases;
    std::vector<Target> targets;
    Dropdown* openDropdown = nullptr;
    const CanvasFrame* openDropdownFrame = nullptr;

    // Kept from frame to frame.
    Owner owner = Owner::None;
    ComponentRef<Selectable> pressed;
    ComponentRef<Dropdown> scrolling;
    ComponentRef<InputField> focused;
    std::optional<Rect> focusedRect;
    ComponentRef<Selectable> clicked;  ///< this frame's click, made last
    Vec2 lastPoint;                    ///< canvas units, while scrolling
    float dragDistance = 0.0f;
};

}  // namespace tt
