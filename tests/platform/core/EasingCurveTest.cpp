// Easing curves from keys (time, value, slope): Hermite pieces through the keys, held flat
// outside them, and the ease-out the prize wheel uses.
#include "platform/core/EasingCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tt {
namespace {

// The expected values follow 1 - (1 - t)^3: at 0.5 that is 1 - 0.125 = 0.875, and at 0.9 it is 1 -
// 0.001 = 0.999. Times before 0 and after 1 take the end values.
TEST(EasingCurveTest, EaseOutRunsFromZeroToOneFastFirst) {
    const EasingCurve curve = EasingCurve::CubicEaseOut();
    struct Case {
        float time;
        float value;
    } cases[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 1.0f - std::pow(0.75f, 3.0f)}, {0.5f, 0.875f}, {0.9f, 0.999f},
        {1.0f, 1.0f},  {2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << c.time;
    }
    float previous = 0.0f;
    // Starts at 1, the curve's whole rise, so the first step has no real bound; from then on each
    // step is held to the one before it.
    float previousStep = 1.0f;
    for (int i = 1; i <= 100; ++i) {
        const float value = curve.Evaluate(static_cast<float>(i) / 100.0f);
        EXPECT_GE(value, previous);
        EXPECT_LE(value - previous, previousStep + 1e-6f) << "each step no larger than the last";
        previousStep = value - previous;
        previous = value;
    }
}

TEST(EasingCurveTest, PassesThroughEveryKeyWithItsSlope) {
    const EasingCurve curve{{{0.0f, 0.0f, 0.0f}, {0.5f, 0.8f, 1.0f}, {2.0f, 1.0f, 0.0f}}};
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.8f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(2.0f), 1.0f, 1e-6f);
    const float h = 1e-3f;
    // Measures the slope from both sides of the key, so the pieces on either side have to agree on
    // it.
    EXPECT_NEAR((curve.Evaluate(0.5f + h) - curve.Evaluate(0.5f - h)) / (2.0f * h), 1.0f, 1e-2f);
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0.0f)) / h, 0.0f, 1e-2f);
    // A curve without keys gives 0 and does not read a key that is not there.
    EXPECT_EQ(EasingCurve{}.Evaluate(0.5f), 0.0f);
    EXPECT_NEAR((EasingCurve{{{0.3f, 0.7f, 0.0f}}}.Evaluate(0.9f)), 0.7f, 1e-6f) << "one key: held";
}

TEST(EasingCurveTest, KeysMustRunForwardInTime) {
    EXPECT_TRUE(EasingCurve::CubicEaseOut().IsOrdered());
    // Two keys at the same time count as out of order: times must strictly increase.
    EXPECT_FALSE((EasingCurve{{{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}}).IsOrdered());
    EXPECT_FALSE((EasingCurve{{{0.5f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.0f}}}).IsOrdered());
}

}  // namespace
}  // namespace tt
