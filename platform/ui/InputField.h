// A one-line text field: a click gives it the keyboard (the platform raises a phone's
// keyboard for it), typing appends at the end where the caret blinks, backspace takes the last
// character, Return gives the keyboard up. Control characters and malformed UTF-8 are dropped
// and the text holds at most `characterLimit` characters. Its text label shows the text; its
// placeholder label shows while the text is empty.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/ColorRgba.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"

namespace tt {

class InputField : public Selectable {
public:
    static constexpr const char* typeName = "InputField";
    const char* TypeName() const override { return typeName; }

    ComponentRef<TextLabel> textComponent;
    ComponentRef<TextLabel> placeholder;
    int characterLimit = 16;
    ColorRgba caretColor = ColorRgba::White();

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// The text, the placeholder's text and whether it has the focus.
    void DescribeState(StateWriter& out) const override {
        out.Write("text", text);
        out.Write("placeholder", placeholder ? placeholder->text : std::string());
        out.Write("isFocused", isFocused);
    }
    void Start() override { Refresh(); }

    const std::string& Text() const { return text; }
    /// Replaces the text (cleaned and cut to the limit like typing).
    void SetText(std::string_view value);
    /// Appends typed UTF-8 text; what would pass the limit is dropped.
    void Type(std::string_view typed);
    /// Removes the last character.
    void Backspace();

    bool IsFocused() const { return isFocused; }
    void OnClick() override;

private:
    friend class UiInput;
    /// Shows the text in the text label and the placeholder only while the text is empty.
    void Refresh();

    std::string text;
    bool isFocused = false;
};

}  // namespace tt
