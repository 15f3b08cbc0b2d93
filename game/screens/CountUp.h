// A number that counts up: this object's label shows another label's number, running from
// where it stood to the new value whenever that changes (the won screen's diamonds, and again
// after the prize wheel multiplies them). The other label keeps the exact value at all times.
// Without another label it counts its own: the label's text stays exact, and only what the
// screen draws runs up to it (the diamond total during a race).
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/TextLabel.h"

namespace tt {

class CountUp : public Component {
public:
    static constexpr const char* typeName = "CountUp";
    const char* TypeName() const override { return typeName; }

    /// The label whose number is shown; none: the label on this object.
    ComponentRef<TextLabel> source;
    /// How long a count takes, seconds.
    float seconds = 0.8f;
    /// The first number counts up from 0; otherwise it is shown as it is, and only later
    /// changes count.
    bool isFirstValueCounted = true;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    void Update() override;

private:
    /// Where the count stands after `elapsed` of `seconds`: quick, then slowing to the total.
    long long ValueAt(float elapsedSeconds) const;

    bool hasTarget = false;
    long long from = 0;
    long long target = 0;
    float elapsed = 0.0f;
};

}  // namespace tt
