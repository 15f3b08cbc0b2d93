/*
 * Checks how a gradient turns a time into a colour, and what it reports about its own keys. A
 * gradient is built from two lists, colours with positions and opacities with positions, which are
 * interpolated apart and joined in one result. The evaluation tests compare through ExpectNear;
 * the last two look at the stops, emptiness and opacity without evaluating anything.
 */
#include <gtest/gtest.h>

#include "platform/core/Gradient.h"

namespace tt::test {
namespace {

// Each colour lights one channel of its own, so a mix shows the weight of each key directly: half
// red and half blue is {0.5, 0, 0.5}.
constexpr ColorRgba red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr ColorRgba blue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr ColorRgba green{0.0f, 1.0f, 0.0f, 1.0f};

void ExpectNear(ColorRgba actual, ColorRgba expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

struct EvaluateCase {
    const char* what;
    Gradient gradient;
    float time;
    ColorRgba expected;
};

TEST(GradientTest, ColourAndOpacityAreInterpolatedEachOnItsOwnKeys) {
    const Gradient twoColours{{{red, 0.0f}, {blue, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}};
    const Gradient offCentre{{{red, 0.25f}, {blue, 0.75f}}, {{1.0f, 0.5f}}};
    // At 0.1 the colour is a fifth of the way to green, 0.1 / 0.5, while the opacity is half way
    // through its own keys, 0.2 + 0.5 * 0.8 = 0.6.
    const Gradient threeKeys{{{red, 0.0f}, {green, 0.5f}, {blue, 1.0f}}, {{0.2f, 0.0f}, {1.0f, 0.2f}}};
    const Gradient unsorted{{{blue, 1.0f}, {red, 0.0f}}, {}};
    const EvaluateCase cases[] = {
        {"the first key at 0", twoColours, 0.0f, red},
        {"the last key at 1, fully transparent", twoColours, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
        {"half way", twoColours, 0.5f, {0.5f, 0.0f, 0.5f, 0.5f}},
        {"before the first key: held", offCentre, 0.1f, red},
        {"after the last key: held", offCentre, 0.9f, blue},
        {"a single opacity key holds everywhere", offCentre, 0.5f, {0.5f, 0.0f, 0.5f, 1.0f}},
        {"the middle of three keys", threeKeys, 0.5f, {0.0f, 1.0f, 0.0f, 1.0f}},
        {"between the second and third", threeKeys, 0.75f, {0.0f, 0.5f, 0.5f, 1.0f}},
        {"opacity keys of their own positions", threeKeys, 0.1f, {0.8f, 0.2f, 0.0f, 0.6f}},
        {"keys in any order", unsorted, 0.25f, {0.75f, 0.0f, 0.25f, 1.0f}},
        {"no opacity keys: opaque", unsorted, 1.0f, blue},
        {"below 0 is 0", twoColours, -3.0f, red},
        {"above 1 is 1", twoColours, 7.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
    };
    for (const EvaluateCase& c : cases) {
        // ExpectNear reports its own lines on failure, so the trace is what names the case.
        SCOPED_TRACE(c.what);
        ExpectNear(c.gradient.Evaluate(c.time), c.expected);
    }
}

TEST(GradientTest, OneColourAtBothEndsFadesOnlyItsOpacity) {
    const Gradient gradient{{{green, 0.0f}, {green, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}};
    for (const float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        ExpectNear(gradient.Evaluate(t), {0.0f, 1.0f, 0.0f, 1.0f - t});
    }
}

TEST(GradientTest, StopsAreTheEndsAndEveryKeyOnce) {
    const Gradient gradient{{{red, 0.5f}, {blue, 1.0f}}, {{1.0f, 0.2f}, {0.0f, 0.5f}}};
    // The 0.5 shared by both lists and the 1.0 that is also an end appear once each, in rising
    // order. Exact comparison works because stops are positions as given, not computed values.
    EXPECT_EQ(gradient.Stops(), (std::vector<float>{0.0f, 0.2f, 0.5f, 1.0f}));
    EXPECT_EQ(Gradient{}.Stops(), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_TRUE(Gradient{}.IsEmpty());
}

// The position of the key does not matter: one opacity key of 0 at 0.5 is enough, and 0.99 is not
// rounded up to opaque.
TEST(GradientTest, OpaqueUnlessAnOpacityKeyIsBelowOne) {
    const struct {
        std::vector<GradientAlphaKey> alphas;
        bool isOpaque;
    } cases[] = {
        {{}, true},
        {{{1.0f, 0.0f}, {1.0f, 1.0f}}, true},
        {{{1.0f, 0.0f}, {0.99f, 1.0f}}, false},
        {{{0.0f, 0.5f}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((Gradient{{{red, 0.0f}}, c.alphas}.IsOpaque()), c.isOpaque) << c.alphas.size();
    }
}

}  // namespace
}  // namespace tt::test
