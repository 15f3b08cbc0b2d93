/*
 * Keeps a selected index and the geometry of a scrolling list of options, in coordinates where y
 * grows upward. SetValue clamps the index and refreshes the caption; Show opens the list and
 * scrolls towards the selected row. ListRect places the visible window, ItemRect places a row
 * against it, and ItemAt turns a point back into a row. The last two share scrollOffset, which
 * ScrollBy keeps in range, so a row is hit where ItemRect puts it.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace tt {

namespace {

constexpr float listGap = 12.0f;  // between the dropdown and its list

}  // namespace

void Dropdown::DescribeFields(FieldVisitor& visitor) {
    DescribeSelectableFields(visitor);
    FieldRecords(visitor, "options", options);
    visitor.Field("value", value);
    FieldComponent(visitor, "captionText", captionText);
    FieldComponent(visitor, "captionImage", captionImage);
    visitor.Field("itemHeight", itemHeight);
    visitor.Field("listHeight", listHeight);
    visitor.Field("fontSize", fontSize);
    visitor.Field("listColor", listColor);
    visitor.Field("itemTextColor", itemTextColor);
    visitor.Field("selectedColor", selectedColor);
}

void Dropdown::ValidateContent(ContentFaultReport& report) const {
    Selectable::ValidateContent(report);
    if (options.empty()) {
        report.Fault("options", "a dropdown needs at least one option");
    }
    if (value < 0 || (!options.empty() && static_cast<std::size_t>(value) >= options.size())) {
        report.Fault("value", "must be the index of an option (0 to " + std::to_string(options.size()) + " - 1)");
    }
    if (!(itemHeight > 0.0f) || !(listHeight > 0.0f)) {
        report.Fault(itemHeight > 0.0f ? "listHeight" : "itemHeight", "must be above 0");
    }
}

// Brings the caption into line with the value loaded from content.
void Dropdown::Start() { SetValue(value); }

void Dropdown::SetValue(int index) {
    const int last = static_cast<int>(options.size()) - 1;
    // With no options last is -1; the inner max keeps the clamp's bounds in order, and value
    // becomes 0 with nothing selected.
    value = std::clamp(index, 0, std::max(last, 0));
    const DropdownOption* option = Selected();
    if (TextLabel* caption = captionText.Get()) {
        caption->SetText(option != nullptr ? option->text : "");
    }
    if (Image* picture = captionImage.Get()) {
        picture->sprite = option != nullptr ? option->image : AssetPath{};
    }
}

const DropdownOption* Dropdown::Selected() const {
    return value >= 0 && static_cast<std::size_t>(value) < options.size() ? &options[static_cast<std::size_t>(value)]
                                                                          : nullptr;
}

void Dropdown::Show() {
    isOpen = true;
    // The selected row in the middle of the list where the rows allow it.
    scrollOffset = 0.0f;
    // Ten rows of 120 in a window of 720, value 5: 660 - 360 scrolls to 300. Value 0 gives -300,
    // clamped to 0.
    ScrollBy(itemHeight * (static_cast<float>(value) + 0.5f) - VisibleHeight() * 0.5f);
}

float Dropdown::VisibleHeight() const { return std::min(listHeight, ContentHeight()); }

Rect Dropdown::ListRect(const Rect& canvas) const {
    const RectTransform* transform = Object().GetComponent<RectTransform>();
    const Rect own = transform != nullptr ? transform->rect : Rect{};
    const float height = VisibleHeight();
    // Below is also the choice when neither side has room, so the list may then run past the
    // canvas's lower edge.
    const bool isBelow = own.min.y - listGap - height >= canvas.min.y || own.max.y + listGap + height > canvas.max.y;
    const float top = isBelow ? own.min.y - listGap : own.max.y + listGap + height;
    return {{own.min.x, top - height}, {own.max.x, top}};
}

Rect Dropdown::ItemRect(const Rect& canvas, int index) const {
    const Rect list = ListRect(canvas);
    const float top = list.max.y + scrollOffset - itemHeight * static_cast<float>(index);
    return {{list.min.x, top - itemHeight}, {list.max.x, top}};
}

int Dropdown::ItemAt(const Rect& canvas, Vec2 point) const {
    const Rect list = ListRect(canvas);
    if (!list.Contains(point) || !(itemHeight > 0.0f)) {
        return -1;
    }
    // Inverts ItemRect: with the list's top at 1000 and an offset of 300, y = 650 gives 650 / 120,
    // so row 5.
    const int index = static_cast<int>((list.max.y + scrollOffset - point.y) / itemHeight);
    return index >= 0 && static_cast<std::size_t>(index) < options.size() ? index : -1;
}

void Dropdown::ScrollBy(float amount) {
    // When the rows all fit, the upper bound is 0 and the list cannot scroll.
    scrollOffset = std::clamp(scrollOffset + amount, 0.0f, std::max(ContentHeight() - VisibleHeight(), 0.0f));
}

}  // namespace tt
