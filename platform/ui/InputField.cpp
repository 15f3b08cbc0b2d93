#include "platform/ui/InputField.h"

#include "platform/core/Graphemes.h"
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
    // The limit counts characters as a person sees them: a mark or a skin tone typed after
    // the last one still joins it, a new character past the limit is dropped.
    GraphemeBreaker breaker;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        count += breaker.StartsCharacter(NextCodePoint(text, i)) ? 1 : 0;
    }
    bool isDropping = false;
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t start = i;
        const char32_t code = NextCodePoint(typed, i);
        const bool isMalformed = code == 0xFFFD && typed.substr(start, i - start) != "\xEF\xBF\xBD";
        if (isMalformed || IsControl(code)) {
            continue;
        }
        if (breaker.StartsCharacter(code)) {
            isDropping = count >= static_cast<std::size_t>(characterLimit);
            count += isDropping ? 0 : 1;
        }
        if (!isDropping) {
            AppendCodePoint(text, code);
        }
    }
    Refresh();
}

void InputField::Backspace() {
    // A whole character goes: an emoji with its skin tone, a letter with its marks.
    const std::vector<std::size_t> starts = CharacterStarts(text);
    text.resize(starts.empty() ? 0 : starts.back());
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
