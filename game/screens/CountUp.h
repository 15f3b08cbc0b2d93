// A number that counts up: this object's label shows another label's number, running from
// where it stood to the new value whenever that changes (the won screen's diamonds, and again
// after the prize wheel multiplies them). The other label keeps the exact value at all times.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/TextLabel.h"

namespace tt {

class CountUp : public Component {
public:
    static constexpr const char* typeName = "CountUp";
    const char* TypeName() const override { return typeName; }

    /// The label whose number is shown.
    ComponentRef<TextLabel> source;
    /// How long a count takes, seconds.
    float seconds = 0.8f;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    void Update() override;

private:
    bool hasTarget = false;
    long long from = 0;
    long long target = 0;
    float elapsed = 0.0f;
};

}  // namespace tt
