/*
 * Keeps the typed text clean and within its limit and mirrors it in two labels. SetText, Type and
 * Backspace change the string and end in Refresh, which writes the text label and switches the
 * placeholder. OnClick just raises the focus flag; UiInput reads it after the click and lowers it
 * when the focus leaves.
 */
#include "platform/ui/InputField.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Utf8.h"

namespace tt {

namespace {

/// C0 controls, DEL and the C1 controls.
bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

}  // namespace

void InputField::DescribeFields(FieldVisitor& visitor) {
    DescribeSelectableFields(visitor);
    visitor.Field("text", text);
    FieldComponent(visitor, "textComponent", textComponent);
    FieldComponent(visitor, "placeholder", placeholder);
    visitor.Field("characterLimit", characterLimit);
    visitor.Field("caretColor", caretColor);
}

void InputField::ValidateContent(ContentFaultReport& report) const {
    Selectable::ValidateContent(report);
    if (!textComponent) {
        report.Fault("textComponent", "an input field needs the label that shows its text");
    }
    if (characterLimit < 1) {
        report.Fault("characterLimit", "must be at least 1");
    }
}

void InputField::SetText(std::string_view value) {
    text.clear();
    Type(value);
}

void InputField::Type(std::string_view typed) {
    std::size_t count = CodePointCount(text);
    for (std::size_t i = 0; i < typed.size() && count < static_cast<std::size_t>(characterLimit);) {
        const std::size_t start = i;
        const char32_t code = NextCodePoint(typed, i);
        // U+FFFD counts as malformed input unless the bytes read are its own encoding, so one that
        // was really typed is kept.
        const bool isMalformed = code == 0xFFFD && typed.substr(start, i - start) != "\xEF\xBF\xBD";
        // Dropped characters skip the count: with room for two, a tab followed by "ab" still adds
        // both letters.
        if (isMalformed || IsControl(code)) {
            continue;
        }
        AppendCodePoint(text, code);
        ++count;
    }
    Refresh();
}

void InputField::Backspace() {
    RemoveLastCodePoint(text);
    Refresh();
}

void InputField::OnClick() { isFocused = true; }

void InputField::Refresh() {
    if (TextLabel* label = textComponent.Get()) {
        label->SetText(text);
    }
    if (TextLabel* hint = placeholder.Get()) {
        hint->Object().SetActive(text.empty());
    }
}

}  // namespace tt
