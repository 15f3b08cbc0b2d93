// A text label: in the world on its object (a nickname over a character), or, when its object
// has a RectTransform, in that rectangle on the screen: aligned, optionally wrapped, sized in
// reference pixels.
#pragma once

#include <string>

#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"
#include "platform/core/TextAlignment.h"
#include "platform/core/Vec3.h"

namespace tt {

class TextLabel : public Component {
public:
    static constexpr const char* typeName = "TextLabel";
    const char* TypeName() const override { return typeName; }

    std::string text;
    ColorRgba color = ColorRgba::White();
    /// In the world: the height of a capital letter in world units.
    float height = 0.4f;
    /// On the screen: the font size (pixels per em) in reference pixels.
    float fontSize = 48.0f;
    std::string alignment = "center";          ///< "left", "center" or "right"
    std::string verticalAlignment = "middle";  ///< "top", "middle" or "bottom"
    /// Breaks lines at spaces to stay within the rectangle's width.
    bool isWrapping = false;
    /// On the screen: a line wider than the rectangle shrinks a little, then is cut with an
    /// ellipsis (a nickname in its field).
    bool isFitting = false;
    /// In the world: the width the text may span, world units (0: any); a longer text shrinks a
    /// little, then is cut with an ellipsis (a nickname over a character).
    float maxWidth = 0.0f;
    /// A soft drop shadow under the letters; transparent for none.
    ColorRgba shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// Drawn over the view at `screenPosition` instead of at its object in the world.
    bool isOnScreen = false;
    /// On screen: the label's centre as fractions of the screen from the bottom-left (x, y; z unused).
    Vec3 screenPosition{0.5f, 0.5f, 0.0f};
    /// Shows another label's text instead of its own (one number on two screens).
    ComponentRef<TextLabel> textSource;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    void SetText(std::string value) { text = std::move(value); }
    /// The text as drawn: the source's, when it has one.
    const std::string& ShownText() const {
        const TextLabel* source = textSource.Get();
        return source != nullptr && source != this ? source->text : text;
    }

    /// Draws `value` in place of the shown text (a number on its way to it), which stays as it
    /// is for everything that reads the label.
    void SetDrawnText(std::string value) {
        drawnText = std::move(value);
        hasDrawnText = true;
    }
    void ClearDrawnText() { hasDrawnText = false; }
    /// The text as the screen draws it.
    const std::string& DrawnText() const { return hasDrawnText ? drawnText : ShownText(); }

    TextAlign Align() const { return ParseTextAlign(alignment).value_or(TextAlign::Center); }
    TextVerticalAlign VerticalAlign() const {
        return ParseTextVerticalAlign(verticalAlignment).value_or(TextVerticalAlign::Middle);
    }

private:
    std::string drawnText;
    bool hasDrawnText = false;
};

}  // namespace tt
