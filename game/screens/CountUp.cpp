/*
 * Reads a number from a label each frame and shows a value running up to it. A change of that
 * number restarts the clock from the value then on show, so the display does not jump. Text that
 * is not a plain number is shown unchanged and leaves the current count's state alone.
 */
#include "game/screens/CountUp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"

namespace tt {

void CountUp::DescribeFields(FieldVisitor& visitor) {
    FieldComponent(visitor, "source", source);
    visitor.Field("seconds", seconds);
    visitor.Field("isFirstValueCounted", isFirstValueCounted);
}

void CountUp::ValidateContent(ContentFaultReport& report) const {
    if (Object().GetComponent<TextLabel>() == nullptr) {
        report.Fault("", "a CountUp shows its count in a TextLabel on its own object");
    }
    if (!(seconds >= 0.0f)) {
        report.Fault("seconds", "must be 0 or above");
    }
}

void CountUp::Update() {
    TextLabel* shown = Object().GetComponent<TextLabel>();
    const bool isInPlace = !source;
    const TextLabel* exact = isInPlace ? shown : source.Get();
    if (shown == nullptr || exact == nullptr) {
        return;
    }
    const std::string& text = exact->ShownText();
    long long value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one integer: an empty text, "3/10" or a number too large for long
    // long all fail here.
    if (fault != std::errc() || end != text.data() + text.size()) {
        // Not a number: shown as it is.
        if (isInPlace) {
            shown->ClearDrawnText();
        } else {
            shown->SetText(text);
        }
        return;
    }
    // ValueAt still needs the old start and target, so it is called before they are replaced. If 0
    // to 100 is half way in time when 150 arrives, the new count starts from 88.
    if (!hasTarget || value != target) {
        // A first count starts from 0 (or is over at once); a later one from where it stood.
        from = hasTarget ? ValueAt(elapsed) : (isFirstValueCounted ? 0 : value);
        target = value;
        elapsed = 0.0f;
        hasTarget = true;
    } else {
        // Unscaled time, so the count does not depend on the game's time scale.
        elapsed += GetScene().UnscaledDeltaTime();
    }
    const long long now = ValueAt(elapsed);
    // Once the count is over, the label draws its own text again.
    if (isInPlace && now == target) {
        shown->ClearDrawnText();
    } else if (isInPlace) {
        shown->SetDrawnText(std::to_string(now));
    } else {
        shown->SetText(std::to_string(now));
    }
}

long long CountUp::ValueAt(float elapsedSeconds) const {
    // No duration means finished at once. Half the time gives 1 - 0.5 x 0.5 x 0.5 = 0.875 of the
    // way, and the full time exactly 1, so the count ends on the target.
    const float t = seconds > 0.0f ? std::clamp(elapsedSeconds / seconds, 0.0f, 1.0f) : 1.0f;
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    return from + static_cast<long long>(std::llround(static_cast<double>(target - from) * eased));
}

}  // namespace tt
