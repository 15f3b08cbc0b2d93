/*
 * Walks a scene's canvases and appends draw items to the frame, parents before children, so that
 * later items lie over earlier ones. The layout runs first and yields each canvas with the frame
 * that maps its rectangles to the screen. A Look passed by value gathers scale, turn, tint and
 * clip on the way down, so what one object changes reaches its subtree but not its siblings.
 * Focused fields and open dropdowns are only noted on the way: the caret is attached when its
 * label is reached, and the list is appended once the canvas's walk is done.
 */
#include "platform/render/UiView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Scene.h"
#include "platform/render/scene/ScalePop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"

namespace tt {

namespace {

constexpr float caretPeriod = 1.0f;  // seconds: shown for the first half
constexpr float listRadius = 28.0f;  // reference pixels
constexpr float listPadding = 28.0f;

// Channels multiply, alpha included, so white changes nothing and the tints of nested buttons
// combine.
ColorRgba Tinted(ColorRgba color, ColorRgba tint) {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

/// How a subtree is drawn: laid-out points go to the screen by p -> scale * R(rotation) p +
/// offset. Pressed buttons scale it about their centre and tint it, pops scale it and objects
/// turned about their z axis turn it about their pivot, masks clip it.
struct Look {
    Vec2 offset;
    float scale = 1.0f;
    float rotation = 0.0f;  ///< degrees, counter-clockwise
    ColorRgba tint = ColorRgba::White();
    std::optional<Rect> clip;  ///< screen pixels

    Vec2 Point(Vec2 p) const {
        const float radians = rotation * 3.14159265f / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Turned, then scaled, then moved: with offset (100, 0), scale 2 and 90 degrees, (10, 0)
        // becomes (0, 10), then (0, 20), and lands on (100, 20).
        return offset + Vec2{c * p.x - s * p.y, s * p.x + c * p.y} * scale;
    }
    /// The rectangle as drawn before its turn: its centre moved, its size scaled.
    Rect Apply(const Rect& r) const {
        // Only the centre takes the turn. The rectangle stays upright and the angle travels in the
        // item's rotation, about this same centre, when the quads are built.
        const Vec2 centre = Point(r.Center());
        const Vec2 half = r.Size() * (0.5f * scale);
        return {centre - half, centre + half};
    }
    /// Scaled by `factor` about the screen point `about`.
    Look ScaledAbout(Vec2 about, float factor) const {
        Look look = *this;
        // Moving the offset is what holds `about` still: with offset 0, `about` at 100 and factor
        // 0.9 the offset becomes 10, and 10 + 0.9 * 100 is 100 again.
        look.offset = about + (offset - about) * factor;
        look.scale = scale * factor;
        return look;
    }
    /// Turned by `degrees` about the screen point `about`.
    Look TurnedAbout(Vec2 about, float degrees) const {
        Look look = *this;
        const float radians = degrees * 3.14159265f / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const Vec2 d = offset - about;
        // The offset has to turn along with the rotation, or the subtree would swing about the
        // origin instead of `about`. An even scale does not disturb this, since it can be swapped
        // with a turn.
        look.offset = about + Vec2{c * d.x - s * d.y, s * d.x + c * d.y};
        look.rotation = rotation + degrees;
        return look;
    }
};

/// The object's own turn about its z axis, in degrees in (-180, 180].
float TurnOf(const SceneObject& object) {
    const float z = object.localRotation.EulerAngles().z;
    // 350 becomes -10 while 180 stays 180, so a tiny negative turn reads as tiny and not as nearly
    // 360.
    return z > 180.0f ? z - 360.0f : z;
}

// Lives for one BuildUiFrame call. It holds references to the scene and the frame, and the notes
// that one step of the walk leaves for a later one.
class Builder {
public:
    Builder(const Scene& scene_, RenderFrame& frame_) : scene(scene_), frame(frame_) {}

    void Run(const UiScreen& screen, LayoutPlan& plan) {
        for (const LaidOutCanvas& laid : LayOutCanvases(scene, screen, plan)) {
            canvas = &laid.frame;
            // Cleared for each canvas, or a list opened on one would be drawn again over the next.
            openList = nullptr;
            const SceneObject& top = laid.canvas->Object();
            if (top.IsActiveSelf() && !top.IsDestroyed()) {
                Visit(top, Look{});
            }
            if (openList != nullptr) {
                AddList(*openList);
            }
        }
    }

private:
    void Visit(const SceneObject& object, Look look) {
        if (!object.IsActiveSelf() || object.IsDestroyed()) {
            return;
        }
        const RectTransform* transform = object.GetComponent<RectTransform>();
        // An object without a RectTransform draws nothing itself, but its children are still
        // visited with the look unchanged.
        if (transform != nullptr) {
            const Rect screenRect = canvas->ToScreen(transform->rect);
            const Vec2 pivot{screenRect.min.x + (screenRect.max.x - screenRect.min.x) * transform->pivot.x,
                             screenRect.min.y + (screenRect.max.y - screenRect.min.y) * transform->pivot.y};
            // Each step below works about a point already mapped through the look so far, so it
            // must use the updated `look`. Turns under a ten-thousandth of a degree are dropped,
            // which keeps the rotation at exactly 0 for objects that are upright but for rounding.
            if (const float turn = TurnOf(object); std::fabs(turn) > 1e-4f) {
                look = look.TurnedAbout(look.Point(pivot), turn);
            }
            if (const auto* button = object.GetComponent<Button>(); button != nullptr && button->PressDepth() != 0.0f) {
                const float depth = button->PressDepth();
                // At half depth a pressedScale of 0.9 gives 0.95. The size follows the depth but
                // the tint follows IsPressed, so a button with depth left that is no longer
                // pressed is scaled and untinted.
                look = look.ScaledAbout(look.Point(screenRect.Center()), 1.0f + (button->pressedScale - 1.0f) * depth);
                if (button->IsPressed()) {
                    look.tint = Tinted(look.tint, button->pressedTint);
                }
            }
            if (const auto* pop = object.GetComponent<ScalePop>()) {
                if (const float scale = pop->Scale(scene.Time()); scale != 1.0f) {
                    look = look.ScaledAbout(look.Point(pivot), scale);
                }
            }
            // A popup grows about its centre, a ScalePop about the pivot; an object with both gets
            // the product of the two scales.
            if (const auto* popup = object.GetComponent<Popup>()) {
                if (const float scale = popup->AppearScale(scene.Time()); scale != 1.0f) {
                    look = look.ScaledAbout(look.Point(screenRect.Center()), scale);
                }
            }
            // Noted before the label and the children are handled, because AddLabel compares each
            // label with `caretLabel`. At 2.3 seconds the remainder 0.3 shows the caret, at 2.7 it
            // is hidden.
            if (const auto* field = object.GetComponent<InputField>();
                field != nullptr && field->IsFocused() && std::fmod(scene.Time(), caretPeriod) < caretPeriod * 0.5) {
                caretLabel = field->textComponent.Get();
                caretField = field;
            }
            // If several dropdowns of a canvas are open, the last one in the walk replaces the
            // others.
            if (const auto* dropdown = object.GetComponent<Dropdown>(); dropdown != nullptr && dropdown->IsOpen()) {
                openList = dropdown;
            }
            // Taken after the turn and the scales, so that the object's own effects apply to its
            // own picture and text.
            const Rect rect = look.Apply(screenRect);
            if (const auto* image = object.GetComponent<Image>()) {
                AddImage(*image, rect, look);
            }
            if (const auto* label = object.GetComponent<TextLabel>()) {
                AddLabel(*label, rect, look);
            }
            // Set after the object's own image and label were added, so the mask clips only its
            // children. Nested masks narrow each other, and the rectangle is the upright one even
            // if the mask is turned.
            if (object.GetComponent<RectMask>() != nullptr) {
                look.clip = look.clip ? look.clip->Intersection(rect) : rect;
            }
        }
        for (const auto& child : object.Children()) {
            Visit(*child, look);
        }
    }

    // For lengths such as radii and font sizes: 28 at canvas scale 0.5 and look scale 0.9 gives
    // 12.6 screen pixels.
    float Pixels(float referencePixels, const Look& look) const { return referencePixels * canvas->scale * look.scale; }

    void AddImage(const Image& image, const Rect& rect, const Look& look) {
        RenderUiItem item;
        item.kind = RenderUiItem::Kind::Shape;
        item.rect = rect;
        item.color = Tinted(image.color, look.tint);
        item.cornerRadius = Pixels(image.cornerRadius, look);
        item.softness = Pixels(image.softness, look);
        item.sprite = image.sprite.resolved;
        item.isPreservingAspect = image.isPreservingAspect;
        item.rotation = look.rotation;
        item.clip = look.clip;
        frame.ui.push_back(std::move(item));
    }

    void AddLabel(const TextLabel& label, const Rect& rect, const Look& look) {
        const bool hasCaret = &label == caretLabel;
        // An empty label is still added when it holds the caret, so that an empty focused field
        // shows one.
        if (label.DrawnText().empty() && !hasCaret) {
            return;
        }
        RenderUiItem item;
        item.kind = RenderUiItem::Kind::Text;
        item.rect = rect;
        item.color = Tinted(label.color, look.tint);
        item.text = label.DrawnText();
        item.fontSize = Pixels(label.fontSize, look);
        item.align = label.Align();
        item.verticalAlign = label.VerticalAlign();
        item.isWrapping = label.isWrapping;
        item.isFitting = label.isFitting;
        item.shadowColor = label.shadowColor;
        item.hasCaret = hasCaret;
        if (hasCaret) {
            // `caretField` is set together with `caretLabel`, so it is not null when a label
            // matches.
            item.caretColor = caretField->caretColor;
        }
        // The address stays the same while the label lives, which lets its layout be found again
        // next frame. Should another label come to use the address, the comparison of text and
        // width still guards the layout.
        item.key = reinterpret_cast<std::uintptr_t>(&label);
        item.rotation = look.rotation;
        item.clip = look.clip;
        frame.ui.push_back(std::move(item));
    }

    /// The open list: a rounded panel with a soft shadow, a row per option (its image at the
    /// left, its text after it, the selected one marked), clipped to the panel, and a thumb
    /// that shows where the rows are scrolled to.
    void AddList(const Dropdown& dropdown) {
        // The list is placed from the canvas alone, not from a Look: masks, turns and press
        // scaling around the dropdown do not reach it, and lengths below take only the canvas
        // scale.
        const Rect bounds = canvas->Bounds();
        const Rect list = canvas->ToScreen(dropdown.ListRect(bounds));
        const float scale = canvas->scale;
        RenderUiItem shadow;
        // The panel's own rectangle moved 14 reference pixels down, since y grows upwards.
        shadow.rect = {list.min + Vec2{0.0f, -14.0f * scale}, list.max + Vec2{0.0f, -14.0f * scale}};
        shadow.color = {0.0f, 0.0f, 0.0f, 0.35f};
        shadow.cornerRadius = listRadius * scale;
        shadow.softness = 36.0f * scale;
        frame.ui.push_back(shadow);
        RenderUiItem panel;
        panel.rect = list;
        panel.color = dropdown.listColor;
        panel.cornerRadius = listRadius * scale;
        frame.ui.push_back(panel);

        const Rect clip = list;
        const float rowHeight = dropdown.itemHeight * scale;
        for (int i = 0; i < static_cast<int>(dropdown.options.size()); ++i) {
            const Rect row = canvas->ToScreen(dropdown.ItemRect(bounds, i));
            // Rows wholly outside the panel cost nothing; one partly inside is kept and cut by the
            // clip.
            if (row.max.y < list.min.y || row.min.y > list.max.y) {
                continue;
            }
            const DropdownOption& option = dropdown.options[static_cast<std::size_t>(i)];
            const bool isSelected = i == dropdown.Value();
            if (isSelected) {
                RenderUiItem mark;
                mark.rect = {row.min + Vec2{12.0f * scale, 8.0f * scale}, row.max - Vec2{12.0f * scale, 8.0f * scale}};
                mark.color = {dropdown.selectedColor.r, dropdown.selectedColor.g, dropdown.selectedColor.b, 0.28f};
                mark.cornerRadius = 20.0f * scale;
                mark.clip = clip;
                frame.ui.push_back(mark);
            }
            float textLeft = row.min.x + listPadding * scale;
            if (!option.image.resolved.empty()) {
                const float h = rowHeight * 0.58f;
                RenderUiItem picture;
                // A 4:3 box whatever the picture's proportions, so texts after pictures start at
                // the same x: a row 100 high gives 58 x 77.
                picture.rect = {{textLeft, row.Center().y - h * 0.5f},
                                {textLeft + h * 4.0f / 3.0f, row.Center().y + h * 0.5f}};
                picture.sprite = option.image.resolved;
                picture.isPreservingAspect = true;
                picture.cornerRadius = 8.0f * scale;
                picture.clip = clip;
                frame.ui.push_back(picture);
                textLeft = picture.rect.max.x + 24.0f * scale;
            }
            RenderUiItem text;
            text.kind = RenderUiItem::Kind::Text;
            text.rect = {{textLeft, row.min.y}, {row.max.x - listPadding * scale, row.max.y}};
            text.text = option.text;
            text.color = isSelected ? dropdown.selectedColor : dropdown.itemTextColor;
            text.fontSize = dropdown.fontSize * scale;
            text.align = TextAlign::Left;
            text.clip = clip;
            // Keyed by the option's address: options that move in memory are simply laid out
            // again.
            text.key = reinterpret_cast<std::uintptr_t>(&option);
            frame.ui.push_back(std::move(text));
        }

        const float content = dropdown.itemHeight * static_cast<float>(dropdown.options.size());
        const float visible = dropdown.ListRect(bounds).Height();
        // Both heights are in reference pixels. The half pixel ignores rounding and keeps the
        // divisor `content - visible` above zero.
        if (content > visible + 0.5f) {
            const float trackHeight = list.Height() - 2.0f * listRadius * scale;
            // At scale 1, a list 400 high with 800 of rows has a track of 344 and a thumb of 172;
            // scrolled by 200 of 400, the thumb's top is 28 + 86 = 114 below the list's. The
            // minimum of 40 keeps the thumb visible in very long lists.
            const float thumbHeight = std::max(trackHeight * visible / content, 40.0f * scale);
            const float travel = trackHeight - thumbHeight;
            const float at = dropdown.ScrollOffset() / (content - visible);
            const float top = list.max.y - listRadius * scale - travel * at;
            RenderUiItem thumb;
            thumb.rect = {{list.max.x - 18.0f * scale, top - thumbHeight}, {list.max.x - 8.0f * scale, top}};
            thumb.color = {1.0f, 1.0f, 1.0f, 0.45f};
            thumb.cornerRadius = 5.0f * scale;
            frame.ui.push_back(thumb);
        }
    }

    const Scene& scene;
    RenderFrame& frame;
    const CanvasFrame* canvas = nullptr;
    const TextLabel* caretLabel = nullptr;
    const InputField* caretField = nullptr;
    const Dropdown* openList = nullptr;
};

}  // namespace

void BuildUiFrame(const Scene& scene, const UiScreen& screen, RenderFrame& frame) {
    LayoutPlan plan;
    BuildUiFrame(scene, screen, frame, plan);
}

void BuildUiFrame(const Scene& scene, const UiScreen& screen, RenderFrame& frame, LayoutPlan& plan) {
    // The builder only appends, so the items of the previous frame must go first.
    frame.ui.clear();
    Builder(scene, frame).Run(screen, plan);
}

}  // namespace tt
