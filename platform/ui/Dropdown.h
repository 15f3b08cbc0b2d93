// A choice among options, each a text and an image (a flag and a country's name). The closed
// dropdown shows the selected option in its caption label and image; a click opens the list of
// every option under it (above it when there is no room below), which scrolls when it is
// longer than `listHeight`. A tap on an option selects it and closes the list; a press
// anywhere else closes it. The selected index is always one of the options'.
#pragma once

#include <string>
#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/Rect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"

namespace tt {

struct DropdownOption {
    std::string text;
    AssetPath image;
    void DescribeFields(FieldVisitor& visitor) {
        visitor.Field("text", text);
        visitor.Field("image", image);
    }
};

class Dropdown : public Selectable {
public:
    static constexpr const char* typeName = "Dropdown";
    const char* TypeName() const override { return typeName; }

    std::vector<DropdownOption> options;
    ComponentRef<TextLabel> captionText;
    ComponentRef<Image> captionImage;
    // The open list, in reference pixels.
    float itemHeight = 120.0f;
    float listHeight = 720.0f;  ///< the most it shows at once
    float fontSize = 46.0f;
    ColorRgba listColor{0.12f, 0.16f, 0.3f, 0.97f};
    ColorRgba itemTextColor = ColorRgba::White();
    ColorRgba selectedColor{1.0f, 0.78f, 0.2f, 1.0f};

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// The chosen option and whether its list is open.
    void DescribeState(StateWriter& out) const override {
        out.Write("index", Value());
        out.Write("isOpen", IsOpen());
    }
    void Start() override;

    int Value() const { return value; }
    /// Selects option `index`, kept within the options, and shows it in the caption.
    void SetValue(int index);
    const DropdownOption* Selected() const;

    bool IsOpen() const { return isOpen; }
    /// Opens the list, scrolled so that the selected option shows.
    void Show();
    void Hide() { isOpen = false; }
    void OnClick() override { isOpen ? Hide() : Show(); }

    // The open list's geometry, in canvas units; `canvas` is the canvas's bounds.
    Rect ListRect(const Rect& canvas) const;
    /// Option `index`'s row at the current scroll (it may lie outside the list's rectangle).
    Rect ItemRect(const Rect& canvas, int index) const;
    /// The option whose row holds `point` inside the list, or -1.
    int ItemAt(const Rect& canvas, Vec2 point) const;
    float ScrollOffset() const { return scrollOffset; }
    /// Scrolls the list's rows up by `amount` (down when negative), kept within the rows.
    void ScrollBy(float amount);

private:
    float ContentHeight() const { return itemHeight * static_cast<float>(options.size()); }
    float VisibleHeight() const;

    int value = 0;
    bool isOpen = false;
    float scrollOffset = 0.0f;  ///< how far the rows have moved up
};

}  // namespace tt
