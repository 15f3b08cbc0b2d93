// The background gradient and decals as the GL renderer draws them, probed by pixel.
#include <gtest/gtest.h>

#include <cstdio>

#include "RenderTestWindow.h"
#include "platform/render/GlBackgroundPass.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/PngWriter.h"

namespace tt::test {
namespace {

constexpr ColorRgba clearColor{0.2f, 0.3f, 0.4f, 1.0f};
constexpr ColorRgba red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr ColorRgba blue{0.0f, 0.0f, 1.0f, 1.0f};

class GlDecorationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(SharedWindow(), nullptr);
        SharedWindow()->MakeCurrent();
        std::string error;
        renderer = GlRenderer::Create({}, &error);
        ASSERT_NE(renderer, nullptr) << error;
        frame.camera.position = Vec3::Zero();
        frame.camera.rotation = Quat::Identity();
        frame.camera.background = clearColor;
        frame.light.fogStart = 1000.0f;
        frame.light.fogEnd = 2000.0f;
        // Light straight from the camera, full and without ambient, so a face towards the camera
        // shows its colour as it is.
        frame.light.direction = {0.0f, 0.0f, 1.0f};
        frame.light.color = ColorRgba::White();
        frame.light.ambient = ColorRgba::Black();
    }

    RgbaImage Render() {
        renderer->Draw(frame, frameWidth, frameHeight);
        RgbaImage image = renderer->ReadPixels();
        EXPECT_EQ(renderer->TakeGlErrors(), "");
        return image;
    }

    /// A PNG of one colour, or of two halves (left, right), in the test's temporary folder.
    std::string Picture(const std::string& name, ColorRgba left, ColorRgba right) {
        RgbaImage picture;
        picture.width = 8;
        picture.height = 8;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const ColorRgba c = x < 4 ? left : right;
                for (float channel : {c.r, c.g, c.b, c.a}) {
                    picture.pixels.push_back(static_cast<std::uint8_t>(channel * 255.0f + 0.5f));
                }
            }
        }
        // Named after the test too: ctest runs the tests side by side, each removing its own.
        const std::string path =
            ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
        std::string error;
        EXPECT_TRUE(WritePng(path, picture, &error)) << error;
        written.push_back(path);
        return path;
    }

    void TearDown() override {
        for (const std::string& path : written) {
            std::remove(path.c_str());
        }
    }

    /// A white wall facing the camera, 2 units wide and high, its front face at z = 4.5.
    void AddWall() {
        RenderMesh wall;
        wall.kind = MeshKind::Box;
        wall.position = {0.0f, 0.0f, 5.0f};
        wall.scale = {2.0f, 2.0f, 1.0f};
        wall.color = ColorRgba::White();
        frame.meshes.push_back(wall);
    }

    /// A decal projecting along +z onto the wall's front face, `size` wide and high.
    RenderDecal& AddDecal(const std::string& texture, Vec3 centre, float size, float offset = 0.0005f) {
        RenderDecal decal;
        decal.position = centre;
        decal.size = {size, size, 1.0f};
        decal.texture = texture;
        decal.offsetDistance = offset;
        frame.decals.push_back(decal);
        return frame.decals.back();
    }

    Rgb At(Vec3 world, const RgbaImage& image) const {
        int x = 0, y = 0;
        ProjectToPixel(frame.camera, world, x, y);
        return PixelAt(image, x, y);
    }

    std::unique_ptr<GlRenderer> renderer;
    RenderFrame frame;
    std::vector<std::string> written;
};

TEST(BackgroundStripTest, TwoRowsPerStopFromTheTopEdgeDown) {
    Gradient gradient{{{red, 0.0f}, {blue, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}}};
    const std::vector<BackgroundVertex> strip = BuildBackgroundStrip(gradient);
    ASSERT_EQ(strip.size(), 6u);
    const float rows[] = {1.0f, 0.0f, -1.0f};  // positions 0, 0.5 and 1
    for (std::size_t i = 0; i < strip.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(strip[i].x, i % 2 == 0 ? -1.0f : 1.0f);
        EXPECT_FLOAT_EQ(strip[i].y, rows[i / 2]);
    }
    EXPECT_FLOAT_EQ(strip[2].r, 0.5f);
    EXPECT_FLOAT_EQ(strip[2].a, 0.0f);
    EXPECT_FLOAT_EQ(strip[0].a, 1.0f);
    EXPECT_TRUE(BuildBackgroundStrip(Gradient{}).empty());
}

TEST_F(GlDecorationTest, TheGradientRunsFromItsFirstColourAtTheTopToTheClearColourAtTheBottom) {
    frame.background.SetKeys({{red, 0.0f}, {blue, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    const RgbaImage image = Render();
    const int x = frameWidth / 2;
    EXPECT_TRUE(IsNear(PixelAt(image, x, 0), ToRgb(red), 3)) << PixelAt(image, x, 0);
    EXPECT_TRUE(IsNear(PixelAt(image, x, frameHeight - 1), ToRgb(clearColor), 3)) << PixelAt(image, x, frameHeight - 1);
    // Half way: half the mix of the two colours over half the clear colour.
    const Rgb middle = PixelAt(image, x, frameHeight / 2);
    const Rgb expected{static_cast<int>(0.5f * 127.5f + 0.5f * 51.0f), static_cast<int>(0.5f * 76.5f),
                       static_cast<int>(0.5f * 127.5f + 0.5f * 102.0f)};
    EXPECT_TRUE(IsNear(middle, expected, 4)) << middle;
    // It is behind the scene: a mesh covers it.
    frame.meshes.push_back(
        {MeshKind::Box, {0.0f, 0.0f, 5.0f}, Quat::Identity(), {2.0f, 2.0f, 1.0f}, ColorRgba::White(), false});
    EXPECT_TRUE(IsNear(At({0.0f, 0.0f, 4.5f}, Render()), {255, 255, 255}, 3));
}

// The backdrop (sky, gradient or both) shows around meshes as it does alone, opaque meshes
// hide it, translucent ones blend over it, whether it is painted before the meshes or after.
TEST_F(GlDecorationTest, TheBackdropShowsAroundMeshesAndUnderTranslucentOnes) {
    const struct {
        const char* name;
        bool isSkyClear;
        Gradient gradient;
        Rgb top;  // the backdrop's top edge
    } cases[] = {
        {"sky", true, {}, {25, 76, 229}},
        {"opaque gradient", false, {{{red, 0.0f}, {blue, 1.0f}}, {}}, ToRgb(red)},
        {"opaque gradient over the sky", true, {{{red, 0.0f}, {blue, 1.0f}}, {{1.0f, 0.0f}}}, ToRgb(red)},
        {"see-through gradient", false, {{{red, 0.0f}, {blue, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}}, ToRgb(red)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame.meshes.clear();
        frame.camera.isSkyClear = c.isSkyClear;
        frame.camera.skyTop = {0.1f, 0.3f, 0.9f, 1.0f};
        frame.camera.skyHorizon = {0.9f, 0.9f, 1.0f, 1.0f};
        frame.background = c.gradient;
        const RgbaImage alone = Render();
        EXPECT_TRUE(IsNear(PixelAt(alone, frameWidth / 2, 0), c.top, 4)) << PixelAt(alone, frameWidth / 2, 0);
        const Vec3 opaqueAt{-0.8f, 0.0f, 4.5f};
        const Vec3 translucentAt{0.8f, 0.0f, 4.5f};
        frame.meshes.push_back(
            {MeshKind::Box, {-0.8f, 0.0f, 5.0f}, Quat::Identity(), {1.0f, 1.0f, 1.0f}, ColorRgba::White(), false});
        frame.meshes.push_back(
            {MeshKind::Box, {0.8f, 0.0f, 5.0f}, Quat::Identity(), {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.5f}, false});
        const RgbaImage withMeshes = Render();
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{frameWidth - 1, frameHeight / 2}, std::pair{10, frameHeight - 1}}) {
            EXPECT_TRUE(IsNear(PixelAt(withMeshes, x, y), PixelAt(alone, x, y), 1)) << x << "," << y;
        }
        EXPECT_TRUE(IsNear(At(opaqueAt, withMeshes), {255, 255, 255}, 3)) << At(opaqueAt, withMeshes);
        // Black at half opacity (and a faint highlight) over what was there.
        const Rgb under = At(translucentAt, alone);
        const Rgb over = At(translucentAt, withMeshes);
        for (const auto& [got, was] : {std::pair{over.r, under.r}, std::pair{over.g, under.g}, std::pair{over.b, under.b}}) {
            EXPECT_NEAR(got, was / 2 + 15, 10) << over << " over " << under;
        }
    }
}

TEST_F(GlDecorationTest, AnEmptyGradientLeavesTheClearColour) {
    const RgbaImage image = Render();
    EXPECT_TRUE(IsNear(PixelAt(image, 10, 10), ToRgb(clearColor), 2));
}

TEST_F(GlDecorationTest, ADecalPaintsItsPictureOnTheSurfaceInsideItsBoxOnly) {
    AddWall();
    // Red on the left half of the picture, blue on the right; a box 1 unit square at the centre.
    AddDecal(Picture("decal-halves.png", red, blue), {0.0f, 0.0f, 4.5f}, 1.0f);
    const RgbaImage image = Render();
    EXPECT_TRUE(IsNear(At({-0.25f, 0.0f, 4.5f}, image), ToRgb(red), 8)) << At({-0.25f, 0.0f, 4.5f}, image);
    EXPECT_TRUE(IsNear(At({0.25f, 0.0f, 4.5f}, image), ToRgb(blue), 8)) << At({0.25f, 0.0f, 4.5f}, image);
    // Outside the box the wall keeps its own colour, and nothing shows in the empty air.
    EXPECT_TRUE(IsNear(At({-0.8f, 0.0f, 4.5f}, image), {255, 255, 255}, 3));
    EXPECT_TRUE(IsNear(At({0.0f, 0.8f, 4.5f}, image), {255, 255, 255}, 3));
    EXPECT_EQ(renderer->TakeSpriteErrors(), "");
}

TEST_F(GlDecorationTest, ADecalSkipsFacesTurnedAwayAndSurfacesOutsideItsDepth) {
    AddWall();
    // A deep box that reaches past the wall's front face only from behind: nothing to paint.
    RenderDecal& behind = AddDecal(Picture("decal-red.png", red, red), {0.0f, 0.0f, 6.0f}, 1.0f);
    behind.size.z = 0.5f;
    // A decal turned to project along -z hits only faces turned towards -z: the wall's back.
    RenderDecal& reversed = AddDecal(Picture("decal-blue.png", blue, blue), {0.0f, 0.0f, 4.5f}, 1.0f);
    reversed.rotation = Quat::Euler(0.0f, 180.0f, 0.0f);
    const RgbaImage image = Render();
    EXPECT_TRUE(IsNear(At({0.0f, 0.0f, 4.5f}, image), {255, 255, 255}, 3)) << At({0.0f, 0.0f, 4.5f}, image);
}

TEST_F(GlDecorationTest, OfTwoDecalsAtOneSpotTheLargerOffsetShowsInEitherOrder) {
    for (const bool isNearFirst : {true, false}) {
        SCOPED_TRACE(isNearFirst ? "the nearer decal drawn first" : "the nearer decal drawn last");
        frame.meshes.clear();
        frame.decals.clear();
        AddWall();
        const std::string redPicture = Picture("decal-red.png", red, red);
        const std::string bluePicture = Picture("decal-blue.png", blue, blue);
        if (isNearFirst) {
            AddDecal(redPicture, {0.0f, 0.0f, 4.5f}, 1.0f, 0.001f);
            AddDecal(bluePicture, {0.0f, 0.0f, 4.5f}, 1.0f, 0.0001f);
        } else {
            AddDecal(bluePicture, {0.0f, 0.0f, 4.5f}, 1.0f, 0.0001f);
            AddDecal(redPicture, {0.0f, 0.0f, 4.5f}, 1.0f, 0.001f);
        }
        EXPECT_TRUE(IsNear(At({0.0f, 0.0f, 4.5f}, Render()), ToRgb(red), 8));
    }
}

TEST_F(GlDecorationTest, APictureThatDoesNotReadIsReportedOnceAndDrawsNothing) {
    AddWall();
    AddDecal(::testing::TempDir() + "no-such-decal.png", {0.0f, 0.0f, 4.5f}, 1.0f);
    EXPECT_TRUE(IsNear(At({0.0f, 0.0f, 4.5f}, Render()), {255, 255, 255}, 3));
    EXPECT_NE(renderer->TakeSpriteErrors().find("no-such-decal.png"), std::string::npos);
    Render();
    EXPECT_EQ(renderer->TakeSpriteErrors(), "");
}

}  // namespace
}  // namespace tt::test
