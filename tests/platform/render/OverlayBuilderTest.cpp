/*
 * Feeds lines, shadows, bursts and labels to an overlay builder and reads back the vertices and
 * batches it collected. Each quad is six vertices, so the tests turn vertex counts into numbers of
 * quads, dots or glyphs. A batch is a run of vertices, given by its first index and count, that
 * share a mode and layer. Lines and burst lights are built for one fixed view, while a label takes
 * its directions from its own rotation.
 */
#include <gtest/gtest.h>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/OverlayBuilder.h"

namespace tt::test {
namespace {

// Viewer on the -z side looking along +z.
const OverlayView view{{0, 0, -10}, {1, 0, 0}, {0, 1, 0}};

RenderLine Line(std::vector<Vec3> points, float width, bool isDotted) {
    RenderLine line;
    line.points = std::move(points);
    line.width = width;
    line.isDotted = isDotted;
    return line;
}

TEST(OverlayBuilderTest, SolidLineIsARibbonOfItsWidthFacingTheViewer) {
    OverlayBuilder overlay;
    // Three points make two segments, one quad each. The line runs along x and the viewer looks
    // along z, so the width of 0.2 spreads in y, to 0.1 on either side.
    overlay.AddLine(Line({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0.2f, false), view);
    ASSERT_EQ(overlay.Vertices().size(), 12u);  // two quads
    for (const OverlayVertex& v : overlay.Vertices()) {
        EXPECT_NEAR(std::abs(v.position.y), 0.1f, 1e-5f);  // across the line, in the view plane
        EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
    }
    ASSERT_EQ(overlay.Batches().size(), 1u);
    EXPECT_EQ(overlay.Batches()[0].mode, OverlayMode::Flat);
}

TEST(OverlayBuilderTest, DottedLinePlacesDotsTwoWidthsApartAcrossItsCorners) {
    OverlayBuilder overlay;
    // 2 long, dots every 0.5 from the start: 0, 0.5 | 1, 1.5, 2 after the joint at 0.75.
    overlay.AddLine(Line({{0, 0, 0}, {0.75f, 0, 0}, {2, 0, 0}}, 0.25f, true), view);
    ASSERT_EQ(overlay.Vertices().size(), 5u * 6u);
    for (int dot = 0; dot < 5; ++dot) {
        float centre = 0.0f;
        for (int k = 0; k < 6; ++k) {
            // The mean of a quad's six vertices is its centre: the two corners shared by both
            // triangles count twice, but they lie opposite each other and cancel out.
            centre += overlay.Vertices()[static_cast<std::size_t>(dot * 6 + k)].position.x / 6.0f;
        }
        EXPECT_NEAR(centre, 0.5f * static_cast<float>(dot), 1e-5f);
    }
    EXPECT_EQ(overlay.Batches()[0].mode, OverlayMode::Disc);
}

TEST(OverlayBuilderTest, ABurstFlashesAndRingsOnlyWhileYoung) {
    RenderParticles burst;
    burst.origin = {0, 2, 0};
    burst.flashSize = 2.0f;
    burst.ringSize = 3.0f;
    struct Case {
        float age;
        std::size_t flashes;
        std::size_t rings;
    };
    // The flash is over by age 0.3 while the ring is still there, and by 0.6 both are gone.
    const Case cases[] = {{0.0f, 1, 1}, {0.2f, 1, 1}, {0.3f, 0, 1}, {0.6f, 0, 0}};
    float lastRing = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        burst.age = c.age;
        // A new builder for each age, so that the batches counted are those of this age alone.
        OverlayBuilder overlay;
        overlay.AddBurstLights({burst}, view);
        std::size_t flashes = 0, rings = 0;
        // Disc batches count as flashes and batches of any other mode as rings; dividing the
        // vertex count by 6 gives the quads.
        for (const OverlayBatch& batch : overlay.Batches()) {
            (batch.mode == OverlayMode::Disc ? flashes : rings) += batch.count / 6;
            if (batch.mode == OverlayMode::Foam) {
                const OverlayVertex& corner = overlay.Vertices()[batch.first];
                EXPECT_FLOAT_EQ(corner.position.y, 2.0f) << "flat at the burst's level";
                // lastRing outlives the loop's turns, so each ring is compared with the one of the
                // age before. The first comparison is against 0.
                EXPECT_GE(std::abs(corner.position.x), lastRing) << "the ring grows";
                lastRing = std::abs(corner.position.x);
            }
        }
        EXPECT_EQ(flashes, c.flashes);
        EXPECT_EQ(rings, c.rings);
    }
    // A size of zero switches an effect off, even at 0.1, an age at which the cases above show
    // both.
    burst.flashSize = burst.ringSize = 0.0f;
    burst.age = 0.1f;
    OverlayBuilder none;
    none.AddBurstLights({burst}, view);
    EXPECT_TRUE(none.Vertices().empty()) << "a plain burst adds neither";
}

TEST(OverlayBuilderTest, BatchesKeepShadowsApartAndMergeLikeNeighbours) {
    OverlayBuilder overlay;
    // Two shadows are 12 vertices in one batch. The two lines that follow are alike and merge into
    // a second batch, which therefore starts at vertex 12 and holds 2 x 6 vertices.
    overlay.AddShadows({{{0, 0, 0}, 1.0f, 0.5f}, {{3, 0, 0}, 1.0f, 0.5f}});
    overlay.AddLine(Line({{0, 0, 0}, {1, 0, 0}}, 0.1f, false), view);
    overlay.AddLine(Line({{0, 1, 0}, {1, 1, 0}}, 0.1f, false), view);
    overlay.AddLine(Line({{0, 1, 0}}, 0.1f, false), view);  // one point: no ribbon
    ASSERT_EQ(overlay.Batches().size(), 2u);
    EXPECT_EQ(overlay.Batches()[0].layer, OverlayLayer::Ground);
    EXPECT_EQ(overlay.Batches()[0].count, 12u);
    EXPECT_TRUE(overlay.Batches()[0].isFogFadingAlpha);
    EXPECT_EQ(overlay.Batches()[1].layer, OverlayLayer::Top);
    EXPECT_EQ(overlay.Batches()[1].first, 12u);
    EXPECT_EQ(overlay.Batches()[1].count, 12u);
}

TEST(OverlayBuilderTest, LabelCapitalsHaveTheLabelHeightAlongItsRotation) {
    std::string error;
    const std::string font = FindDefaultFont(&error);
    // Stops here with the finder's own message when no font is found, since nothing below can work
    // without one.
    ASSERT_FALSE(font.empty()) << error;
    std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Create(font, 64, &error);
    ASSERT_NE(atlas, nullptr) << error;

    RenderLabel label;
    label.text = "HI";
    label.position = {5, 1, 0};
    label.height = 2.0f;
    label.rotation = Quat::Euler(0, 90, 0);  // text runs along the rotation's right
    OverlayBuilder overlay;
    overlay.AddLabel(label, *atlas);
    // One quad for each of the two letters.
    ASSERT_EQ(overlay.Vertices().size(), 12u);
    const Vec3 right = label.rotation.Right();
    // The bounds start inverted, so the first vertex replaces them all. Height is measured along
    // y, which a turn about y leaves alone, and length along the label's right, because the text
    // no longer runs along x.
    float low = 1e9f, high = -1e9f, left = 1e9f, rightmost = -1e9f;
    for (const OverlayVertex& v : overlay.Vertices()) {
        const Vec3 local = v.position - label.position;
        low = std::min(low, local.y);
        high = std::max(high, local.y);
        left = std::min(left, Dot(local, right));
        rightmost = std::max(rightmost, Dot(local, right));
        EXPECT_NEAR(Dot(local, label.rotation.Forward()), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(high - low, 2.0f, 0.05f);
    EXPECT_NEAR(high + low, 0.0f, 0.05f) << "centred vertically";
    EXPECT_NEAR(left + rightmost, 0.0f, 0.05f) << "centred along the text";
    EXPECT_EQ(overlay.Batches()[0].mode, OverlayMode::Text);
}

}  // namespace
}  // namespace tt::test
