/*
 * Lists a label's fields under the names content uses, and reports values that drawing could not
 * honour. Validation goes through the same parsers as Align() and VerticalAlign().
 */
#include "platform/ui/TextLabel.h"

namespace tt {

void TextLabel::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("text", text);
    visitor.Field("color", color);
    visitor.Field("height", height);
    visitor.Field("fontSize", fontSize);
    visitor.Field("alignment", alignment);
    visitor.Field("verticalAlignment", verticalAlignment);
    visitor.Field("isWrapping", isWrapping);
    visitor.Field("isFitting", isFitting);
    visitor.Field("maxWidth", maxWidth);
    visitor.Field("shadowColor", shadowColor);
    visitor.Field("isOnScreen", isOnScreen);
    visitor.Field("screenPosition", screenPosition);
    FieldComponent(visitor, "textSource", textSource);
}

void TextLabel::ValidateContent(ContentFaultReport& report) const {
    // Align() quietly falls back to centred on an unknown word, so this report is what makes a
    // misspelling visible.
    if (!ParseTextAlign(alignment)) {
        report.Fault("alignment", "must be \"left\", \"center\" or \"right\", not \"" + alignment + "\"");
    }
    if (!ParseTextVerticalAlign(verticalAlignment)) {
        report.Fault("verticalAlignment", "must be \"top\", \"middle\" or \"bottom\", not \"" + verticalAlignment + "\"");
    }
    // Written as a negated comparison so that NaN, which fails every ordering test, is reported
    // too; the same holds for `maxWidth` below.
    if (!(fontSize > 0.0f)) {
        report.Fault("fontSize", "must be above 0");
    }
    if (!(maxWidth >= 0.0f)) {
        report.Fault("maxWidth", "must be 0 (any width) or above");
    }
}

}  // namespace tt
