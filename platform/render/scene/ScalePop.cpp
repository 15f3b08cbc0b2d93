#include "platform/render/scene/ScalePop.h"

#include <cmath>

#include "platform/core/Scene.h"

namespace tt {

void ScalePop::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("amount", amount);
    visitor.Field("seconds", seconds);
    visitor.Field("isPlayedOnStart", isPlayedOnStart);
}

void ScalePop::ValidateContent(ContentFaultReport& report) const {
    if (!(seconds > 0.0f)) {
        report.Fault("seconds", "must be above 0");
    }
    if (!(amount > -1.0f)) {
        report.Fault("amount", "must be above -1 (a pop never turns it inside out)");
    }
}

void ScalePop::Start() {
    if (isPlayedOnStart) {
        Play();
    }
}

void ScalePop::Play() { startTime = GetScene().Time(); }

float ScalePop::Scale(double time) const {
    const double t = (time - startTime) / static_cast<double>(seconds);
    if (t < 0.0 || t >= 1.0) {
        return 1.0f;
    }
    // A damped swing: up to the peak at an eighth of the time, a dip of an eighth of it below
    // the size at the half, then rest (the last factor lands it on exactly 1). 0.4526 is the
    // swing's peak, so that the peak is `amount`.
    constexpr double pi = 3.14159265358979;
    const double swing = std::exp(-4.0 * t) * std::sin(2.6 * pi * t) * (1.0 - t) / 0.4526;
    return static_cast<float>(1.0 + static_cast<double>(amount) * swing);
}

}  // namespace tt
