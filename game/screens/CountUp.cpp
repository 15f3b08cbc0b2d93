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
}

void CountUp::ValidateContent(ContentFaultReport& report) const {
    if (!source) {
        report.Fault("source", "names no label to count up to");
    }
    if (Object().GetComponent<TextLabel>() == nullptr) {
        report.Fault("", "a CountUp shows its count in a TextLabel on its own object");
    }
    if (!(seconds >= 0.0f)) {
        report.Fault("seconds", "must be 0 or above");
    }
}

void CountUp::Update() {
    TextLabel* shown = Object().GetComponent<TextLabel>();
    const TextLabel* exact = source.Get();
    if (shown == nullptr || exact == nullptr) {
        return;
    }
    const std::string& text = exact->ShownText();
    long long value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size()) {
        shown->SetText(text);  // not a number: shown as it is
        return;
    }
    if (!hasTarget || value != target) {
        // A first count starts from 0; a later one from where the count stood.
        const float share = seconds > 0.0f ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
        from = hasTarget ? from + static_cast<long long>(std::llround(static_cast<double>(target - from) * share)) : 0;
        target = value;
        elapsed = 0.0f;
        hasTarget = true;
    } else {
        elapsed += GetScene().UnscaledDeltaTime();
    }
    const float t = seconds > 0.0f ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // quick, then slowing to the total
    shown->SetText(std::to_string(from + static_cast<long long>(std::llround(static_cast<double>(target - from) * eased))));
}

}  // namespace tt
