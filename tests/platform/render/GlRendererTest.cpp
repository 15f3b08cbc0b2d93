/*
 * Draws small scenes with GlRenderer into the shared test window and judges them by the pixels
 * read back. GlRendererTest makes the context current, builds a renderer with default options and
 * sets a plain camera with the fog far away; a test then fills the frame, calls Render() and
 * probes the image, often at a place found with ProjectToPixel. Tests of other options replace the
 * renderer before drawing. The latest image stays in the fixture, so several probes can share one
 * draw and a failed test can save what it saw. Image rows count from the top, interface rectangles
 * from the bottom.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "RenderTestWindow.h"
#include "platform/core/Utf8.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/LookGovernor.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SpriteAtlas.h"

namespace tt::test {
namespace {

constexpr int centreX = frameWidth / 2;
constexpr int centreY = frameHeight / 2;

// A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use renderer without
// checking it again. TearDown runs even then, hence its check that last holds a picture.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(SharedWindow(), nullptr);
        SharedWindow()->MakeCurrent();
        std::string error;
        renderer = GlRenderer::Create({}, &error);
        ASSERT_NE(renderer, nullptr) << error;
        // Looking along +z from the origin, without fog unless a test wants it.
        frame.camera.position = Vec3::Zero();
        frame.camera.rotation = Quat::Identity();
        frame.camera.background = {0.2f, 0.3f, 0.4f, 1.0f};
        frame.light.fogStart = 1000.0f;
        frame.light.fogEnd = 2000.0f;
    }

    void TearDown() override {
        // A picture of a failed probe says more than the numbers.
        if (HasFailure() && last.width > 0) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            for (char& c : name) {
                // Names of parameterised tests contain slashes, which would be taken for folders
                // in the path: Views/PlaneCullingTest becomes Views_PlaneCullingTest.
                c = (c == '/') ? '_' : c;
            }
            const std::string path = ::testing::TempDir() + name + ".png";
            std::string error;
            if (WritePng(path, last, &error)) {
                std::printf("picture of the failure: %s\n", path.c_str());
            }
        }
    }

    // Draws the frame as it stands at the call, so a test changes frame and calls again to
    // compare. The GL errors are taken after the read, which puts Draw and ReadPixels under one
    // check. Each call replaces last: probes of an earlier image must come first or use the
    // returned copy.
    RgbaImage Render() {
        renderer->Draw(frame, frameWidth, frameHeight);
        last = renderer->ReadPixels();
        EXPECT_EQ(renderer->TakeGlErrors(), "");
        EXPECT_EQ(last.width, frameWidth);
        EXPECT_EQ(last.height, frameHeight);
        return last;
    }

    // The reference points into frame.meshes and is meant for use at once, to set a rotation or a
    // flag; adding another mesh may move the storage under it.
    RenderMesh& AddMesh(MeshKind kind, Vec3 position, ColorRgba color, Vec3 scale = Vec3::One()) {
        RenderMesh mesh;
        mesh.kind = kind;
        mesh.position = position;
        mesh.color = color;
        mesh.scale = scale;
        frame.meshes.push_back(mesh);
        return frame.meshes.back();
    }

    std::unique_ptr<GlRenderer> renderer;
    RenderFrame frame;
    RgbaImage last;
};

// The limits leave room for shading, which darkens the red, and still reject the fixture's
// background of about (51, 76, 102).
bool IsRedish(Rgb c) { return c.r > 150 && c.g < 70 && c.b < 70; }

TEST_F(GlRendererTest, EmptyFrameIsTheBackgroundColourEverywhere) {
    const RgbaImage image = Render();
    const Rgb background = ToRgb(frame.camera.background);
    for (const auto& [x, y] : {std::pair{0, 0},
                               {frameWidth - 1, 0},
                               {0, frameHeight - 1},
                               {frameWidth - 1, frameHeight - 1},
                               {centreX, centreY}}) {
        EXPECT_TRUE(IsNear(PixelAt(image, x, y), background, 2)) << x << "," << y << ": " << PixelAt(image, x, y);
    }
}

TEST_F(GlRendererTest, BoxInFrontOfTheCameraCoversItsProjectedSize) {
    AddMesh(MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    const RgbaImage image = Render();
    // The front face at z 4.5 spans 0.5 / (4.5 tan 30) of the half-height: 92 pixels each way.
    EXPECT_TRUE(IsRedish(PixelAt(image, centreX, centreY))) << PixelAt(image, centreX, centreY);
    // One probe 80 pixels off in both directions lies within the 92 of the front face, and the two
    // at 110 lie outside. The back face at z 5.5 spans about 76 pixels, so it does not widen the
    // outline.
    EXPECT_TRUE(IsRedish(PixelAt(image, centreX + 80, centreY - 80))) << PixelAt(image, centreX + 80, centreY - 80);
    EXPECT_TRUE(IsNear(PixelAt(image, centreX + 110, centreY), ToRgb(frame.camera.background), 2));
    EXPECT_TRUE(IsNear(PixelAt(image, centreX, centreY - 110), ToRgb(frame.camera.background), 2));
}

struct PlaneView {
    const char* name;
    float cameraY;
    Vec3 forward;
    bool isPlaneSeen;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the bytes of the struct.
void PrintTo(const PlaneView& view, std::ostream* out) { *out << view.name; }

class PlaneCullingTest : public GlRendererTest, public ::testing::WithParamInterface<PlaneView> {};

TEST_P(PlaneCullingTest, PlaneShowsOnlyItsUpperSide) {
    const PlaneView& view = GetParam();
    frame.camera.position = {0, view.cameraY, 0};
    // The up vector is +z because the view runs straight along y: an up vector of +y would be
    // parallel to it and leave the roll undefined.
    frame.camera.rotation = Quat::LookRotation(view.forward, {0, 0, 1});
    AddMesh(MeshKind::Plane, Vec3::Zero(), {0, 1, 0, 1});
    const Rgb centre = PixelAt(Render(), centreX, centreY);
    if (view.isPlaneSeen) {
        // The background's green is about 76, so a plane that was culled by mistake cannot pass
        // for a visible one.
        EXPECT_GT(centre.g, 150) << centre;
        EXPECT_LT(centre.r, 80) << centre;
    } else {
        EXPECT_TRUE(IsNear(centre, ToRgb(frame.camera.background), 2)) << centre;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, PlaneCullingTest,
                         ::testing::Values(PlaneView{"FromAbove", 5.0f, {0, -1, 0}, true},
                                           PlaneView{"FromBelow", -5.0f, {0, 1, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRendererTest, LightFallsOnTheSideFacingIt) {
    AddMesh(MeshKind::Sphere, {0, 0, 4}, ColorRgba::White());
    frame.light.direction = {1, 0, 0};  // travelling right: lights the left side
    const RgbaImage image = Render();
    // The sphere's radius of 0.5 at distance 4 covers about 104 pixels, so both probes lie on it,
    // halfway to the rim on either side.
    const Rgb left = PixelAt(image, centreX - 50, centreY);
    const Rgb right = PixelAt(image, centreX + 50, centreY);
    EXPECT_GT(left.r, right.r + 60) << left << " vs " << right;
}

TEST_F(GlRendererTest, SkyClearIsAGradientByHeightOverTheHorizon) {
    frame.camera.isSkyClear = true;
    frame.camera.skyTop = {0.1f, 0.3f, 0.9f, 1.0f};
    frame.camera.skyHorizon = {0.9f, 0.9f, 1.0f, 1.0f};
    frame.camera.rotation = {};  // looking level: the horizon is the middle row
    const RgbaImage level = Render();
    const Rgb top = PixelAt(level, centreX, 0);
    const Rgb quarter = PixelAt(level, centreX, frameHeight / 4);
    // This row is an eighth of the height above the horizon, the quarter row is twice as far up.
    // Red falls from about 229 at the horizon to about 25 at the top, so less red means higher in
    // the sky.
    const Rgb eighth = PixelAt(level, centreX, frameHeight * 3 / 8);
    EXPECT_TRUE(IsNear(top, ToRgb(frame.camera.skyTop), 4)) << top;
    // The horizon and everything below it is the horizon colour: it meets fogged ground there.
    for (const int row : {centreY + 2, frameHeight - 1}) {
        EXPECT_TRUE(IsNear(PixelAt(level, centreX, row), ToRgb(frame.camera.skyHorizon), 4)) << row;
    }
    EXPECT_LT(quarter.r, eighth.r) << "bluer higher up";
    EXPECT_GT(eighth.r, top.r + 20) << eighth;
    // The two ends of one row are equally far from the view's axis, so they must show the same
    // sky.
    EXPECT_TRUE(IsNear(PixelAt(level, 0, frameHeight / 4), PixelAt(level, frameWidth - 1, frameHeight / 4), 3));

    // Looking down, the horizon climbs the screen: the same row shows sky nearer the horizon.
    frame.camera.rotation = Quat::Euler(20.0f, 0.0f, 0.0f);
    // Turned down by 20 degrees, the horizon stands tan 20 / tan 30 = 0.63 of the half-height
    // above the centre. The row at a quarter of the height is at 0.5, already under it, and so
    // takes the horizon colour with its high red.
    const RgbaImage down = Render();
    EXPECT_GT(PixelAt(down, centreX, frameHeight / 4).r, quarter.r + 20);
}

TEST_F(GlRendererTest, FogTurnsFarObjectsIntoTheFogColour) {
    frame.light.fogStart = 10.0f;
    frame.light.fogEnd = 50.0f;
    frame.light.fogColor = {0.8f, 0.85f, 0.9f, 1.0f};
    AddMesh(MeshKind::Box, {0, -1.5f, 5}, {1, 0, 0, 1});             // near, below the centre
    // The front face at z 99.5 is well past fogEnd, so nothing of its red may remain. It spans
    // about 125 pixels each way, which puts the probe 100 above the centre on the box and not on
    // the background. The near box at 4.5 is before fogStart and keeps its colour.
    AddMesh(MeshKind::Box, {0, 0, 100}, {1, 0, 0, 1}, {30, 30, 1});  // far, behind the centre
    const RgbaImage image = Render();
    int nearX = 0, nearY = 0;
    ProjectToPixel(frame.camera, {0, -1.5f, 4.5f}, nearX, nearY);
    EXPECT_TRUE(IsRedish(PixelAt(image, nearX, nearY))) << PixelAt(image, nearX, nearY);
    EXPECT_TRUE(IsNear(PixelAt(image, centreX, centreY - 100), ToRgb(frame.light.fogColor), 3))
        << PixelAt(image, centreX, centreY - 100);
}

TEST_F(GlRendererTest, NearerMeshHidesTheFartherOneInEitherOrder) {
    AddMesh(MeshKind::Box, {0, 0, 4}, {1, 0, 0, 1});
    AddMesh(MeshKind::Box, {0, 0, 8}, {0, 0, 1, 1}, {4, 4, 1});
    EXPECT_TRUE(IsRedish(PixelAt(Render(), centreX, centreY)));
    // The second draw has the same boxes in the opposite order, so the result must come from their
    // depth and not from which was added last.
    std::swap(frame.meshes[0], frame.meshes[1]);
    EXPECT_TRUE(IsRedish(PixelAt(Render(), centreX, centreY)));
}

TEST_F(GlRendererTest, TranslucentMeshShowsWhatIsBehindIt) {
    AddMesh(MeshKind::Box, {0, 0, 8}, {1, 0, 0, 1}, {3, 3, 1});
    AddMesh(MeshKind::Box, {0, 0, 4}, {0, 0, 1, 0.5f});
    const Rgb centre = PixelAt(Render(), centreX, centreY);
    // Red must come from the box behind: through the half opaque blue, the background's red of 51
    // alone would give only about 25. Blue must come from the box in front, since the red one has
    // none.
    EXPECT_GT(centre.r, 60) << centre;
    EXPECT_GT(centre.b, 60) << centre;
}

/// A white ground seen from above under a sun straight down, a red ball off to the side (so
/// that the view down to its shadow passes beside it), and where its shadow falls.
struct ShadowScene {
    int x = 0;
    int y = 0;
};
// The line from the camera at height 10 to the shadow at (3, 0, 0) passes the ball's centre at a
// distance of about 0.86, more than its radius of 0.5, so the ball does not cover the probed
// pixel. The ball is added last because the tests reach it with back() and remove it with
// pop_back().
ShadowScene PlaceBallOverGround(RenderFrame& frame) {
    frame.camera.position = {0, 10, 0};
    frame.camera.rotation = Quat::LookRotation({0, -1, 0}, {0, 0, 1});
    frame.light.direction = {0, -1, 0};
    frame.meshes.push_back({MeshKind::Plane, Vec3::Zero(), Quat::Identity(), Vec3::One(), ColorRgba::White()});
    frame.meshes.push_back({MeshKind::Sphere, {3, 3, 0}, Quat::Identity(), Vec3::One(), {1, 0, 0, 1}});
    ShadowScene scene;
    ProjectToPixel(frame.camera, {3, 0, 0}, scene.x, scene.y);
    return scene;
}

TEST_F(GlRendererTest, BlobShadowDarkensTheGroundBelowItsCasterWithoutAShadowMap) {
    GlRendererOptions options;
    // With a size of 0 there is no shadow map, and the shadow on the ground has to come from the
    // blob that castsShadow asks for.
    options.shadowMapSize = 0;
    std::string error;
    renderer = GlRenderer::Create(options, &error);
    ASSERT_NE(renderer, nullptr) << error;
    const ShadowScene scene = PlaceBallOverGround(frame);
    frame.meshes.back().castsShadow = false;
    // The same pixel is drawn without and then with the caster's flag. Comparing the two leaves
    // the ground's own brightness out of the test, so the limits below are fractions of it.
    const Rgb lit = PixelAt(Render(), scene.x, scene.y);
    frame.meshes.back().castsShadow = true;
    const Rgb shaded = PixelAt(Render(), scene.x, scene.y);
    EXPECT_LT(shaded.g, lit.g * 0.85) << shaded << " vs " << lit;
    EXPECT_GT(shaded.g, lit.g * 0.3) << "a soft blob, not a hole: " << shaded;
}

TEST_F(GlRendererTest, SunShadowFallsFromEveryOpaqueMeshWithASoftEdge) {
    const ShadowScene scene = PlaceBallOverGround(frame);
    frame.meshes.back().castsShadow = false;  // the map does not ask for blob casters
    // Render() also leaves this image in last, where the probes below read it. They have to come
    // before the ball is removed, as the next Render() replaces the image.
    const Rgb shaded = PixelAt(Render(), scene.x, scene.y);
    const int radius = std::abs(scene.x - frameWidth / 2) / 6;  // the ball's 0.5 m, seen from 10 m up
    // Three radii from the shadow's centre leaves two between this pixel and the rim, far enough
    // for fully lit ground.
    const Rgb beside = PixelAt(last, scene.x, scene.y + 3 * radius);
    // Along a ray from the shadow's centre out: dark, then a few pixels between, then lit.
    int between = 0;
    for (int dy = 0; dy < 2 * radius; ++dy) {
        const Rgb c = PixelAt(last, scene.x, scene.y + dy);
        // A pixel counts as part of the soft edge when it is more than 15 lighter than the shadow
        // and more than 15 darker than the lit ground. The walk covers two radii, so it crosses
        // the rim at about one.
        between += (c.g > shaded.g + 15 && c.g + 15 < beside.g) ? 1 : 0;
    }
    frame.meshes.pop_back();
    const Rgb lit = PixelAt(Render(), scene.x, scene.y);
    EXPECT_LT(shaded.g, lit.g * 0.8) << shaded << " vs " << lit;
    EXPECT_GT(shaded.g, 40) << "the ambient light still reaches it: " << shaded;
    EXPECT_NEAR(beside.g, lit.g, 3) << beside << " vs " << lit;
    EXPECT_GE(between, 2) << "a soft edge, not a cut";
}

// The look switched while running draws what a renderer made with that look draws, and
// switched back, what it drew at first: the shadow map and scene target are remade cleanly.
TEST_F(GlRendererTest, SwitchedLookDrawsAsARendererMadeWithIt) {
    PlaceBallOverGround(frame);
    AddMesh(MeshKind::Box, {-2, 1, 4}, {0, 0, 1, 1}).rotation = Quat::AngleAxis(25.0f, {0, 0, 1});
    const RgbaImage full = Render();
    // The levels are applied one after another to the same renderer, so each switch starts from
    // what the previous level left behind and not from the full look.
    for (const LookLevel level : {LookLevel::NoSmoothing, LookLevel::BlobShadows, LookLevel::FewerPixels}) {
        const GlRendererOptions options = LookOptions(level, frameWidth, frameHeight);
        std::string error;
        std::unique_ptr<GlRenderer> made = GlRenderer::Create(options, &error);
        ASSERT_NE(made, nullptr) << error;
        made->Draw(frame, frameWidth, frameHeight);
        const RgbaImage expected = made->ReadPixels();
        // Both renderers draw in the one shared context, so this one is read and released before
        // the other draws.
        made.reset();
        renderer->ApplyLook(options);
        const RgbaImage switched = Render();
        // Equal pixels alone would also be found if a level changed nothing in either renderer, so
        // the picture must differ from the full look too.
        EXPECT_TRUE(switched.pixels == expected.pixels) << LookLevelName(level);
        EXPECT_FALSE(switched.pixels == full.pixels) << LookLevelName(level) << " looks like the full look";
    }
    // The fixture's renderer was made with default options, so this also holds those options to
    // draw what LookLevel::Full draws.
    renderer->ApplyLook(LookOptions(LookLevel::Full, frameWidth, frameHeight));
    EXPECT_TRUE(Render().pixels == full.pixels);
}

struct SmoothingCase {
    const char* name;
    AntiAliasing mode;
    bool isSmoothed;
    int maxScenePixels = 0;
};
class EdgeSmoothingTest : public GlRendererTest, public ::testing::WithParamInterface<SmoothingCase> {};

TEST_P(EdgeSmoothingTest, SlantedEdgeGetsInBetweenColoursOnlyWhenSmoothed) {
    GlRendererOptions options;
    options.antiAliasing = GetParam().mode;
    options.maxScenePixels = GetParam().maxScenePixels;
    std::string error;
    renderer = GlRenderer::Create(options, &error);
    ASSERT_NE(renderer, nullptr) << error;
    frame.light.direction = {0, 0, 1};  // head on: the face is one flat colour
    frame.light.ambient = {0.2f, 0.2f, 0.2f, 1};
    AddMesh(MeshKind::Box, {0, 0, 6}, {1, 0, 0, 1}, {2, 2, 2}).rotation = Quat::AngleAxis(20.0f, {0, 0, 1});
    const RgbaImage image = Render();
    const Rgb face = PixelAt(image, centreX, centreY);
    const Rgb background = PixelAt(image, 5, 5);
    ASSERT_GT(face.r, background.r + 100) << face << " vs " << background;
    int between = 0;
    // The face's half side is about 166 pixels. Turned by 20 degrees, its corners lie about 213
    // and 99 pixels above and below the centre, so these rows cross the left and right edges and
    // hardly touch the upper and lower ones.
    for (int y = centreY - 100; y < centreY + 100; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            const Rgb c = PixelAt(image, x, y);
            // In between means more than 30 away from both the background's and the face's red, so
            // small differences in either flat area are not counted. The assertion above ensures
            // that such a range exists.
            between += (c.r > background.r + 30 && c.r + 30 < face.r) ? 1 : 0;
        }
    }
    // Two slanted edges cross the 200 rows: smoothing blends most rows' edge pixels.
    if (GetParam().isSmoothed) {
        // Two edges over 200 rows give about 400 crossings. Asking for more than 150 allows for
        // those where the blended colour comes too close to one of the ends.
        EXPECT_GT(between, 150);
    } else {
        EXPECT_LT(between, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EdgeSmoothingTest,
    ::testing::Values(SmoothingCase{"None", AntiAliasing::None, false}, SmoothingCase{"Fxaa", AntiAliasing::Fxaa, true},
                      SmoothingCase{"Multisample", AntiAliasing::Multisample, true},
                      // a scene of a third of the window's pixels, scaled up
                      SmoothingCase{"FxaaScaledUp", AntiAliasing::Fxaa, true, frameWidth* frameHeight / 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRendererTest, WaterIsTranslucentAndMovesWithTime) {
    frame.camera.position = {0, 5, 0};
    frame.camera.rotation = Quat::LookRotation({0, -1, -0.3f}, {0, 0, 1});
    // The background is pure red because the water has little of it: its own 0.1 is about 25,
    // while the quarter let through at an opacity of 0.75 adds about 64 before any shading. Blue,
    // in turn, can only come from the water.
    frame.camera.background = {1, 0, 0, 1};
    RenderWater water;
    water.size = {60, 0, 60};
    water.color = {0.1f, 0.45f, 0.75f, 0.75f};
    frame.waters.push_back(water);

    frame.time = 0.0f;
    const RgbaImage before = Render();
    const Rgb centre = PixelAt(before, centreX, centreY);
    EXPECT_GT(centre.r, 25) << "the red background shows through: " << centre;
    EXPECT_GT(centre.b, 90) << centre;

    frame.time = 1.5f;
    const RgbaImage after = Render();
    int changed = 0;
    // The step of 4 goes from pixel to pixel and i + 2 is the blue byte, which the background does
    // not have. More than one pixel in twenty must change between the two times.
    for (std::size_t i = 0; i < before.pixels.size(); i += 4) {
        changed += (before.pixels[i + 2] != after.pixels[i + 2]) ? 1 : 0;
    }
    EXPECT_GT(changed, frameWidth * frameHeight / 20);
}

// The limits start inside out, so the first match sets all four. Without a match they stay that
// way, which is why the tests assert the count before they measure the box.
struct Ink {
    int count = 0;
    int minX = frameWidth, maxX = -1, minY = frameHeight, maxY = -1;
};

// Visits each pixel once, counting those that isInk accepts and widening the box to hold them. The
// limits are inclusive, so a width is maxX - minX + 1.
template <typename Match>
Ink FindInk(const RgbaImage& image, Match isInk) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (isInk(PixelAt(image, x, y))) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

// Accepts nearly pure green, so the blended rim of a letter is mostly left out and a measured box
// may be slightly smaller than the letters.
bool IsGreen(Rgb c) { return c.g > 180 && c.r < 90 && c.b < 110; }

TEST_F(GlRendererTest, LabelTextIsCentredAndSizedByItsCapitals) {
    RenderLabel label;
    // Capitals only: nothing hangs below the baseline, so the height of the ink is the height of
    // the capitals that label.height sets.
    label.text = "HELLO";
    label.position = {0, 0, 5};
    label.height = 0.5f;
    label.color = {0, 1, 0, 1};
    frame.labels.push_back(label);
    const Ink ink = FindInk(Render(), IsGreen);
    ASSERT_GT(ink.count, 500);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, centreX, 6.0);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, centreY, 6.0);
    // Capitals 0.5 tall at distance 5: 0.5 / (5 tan 30) of the half-height, 83 pixels.
    EXPECT_NEAR(ink.maxY - ink.minY + 1, 83.0, 6.0);
    EXPECT_GT(ink.maxX - ink.minX, 3 * (ink.maxY - ink.minY));
}

TEST_F(GlRendererTest, LabelReadsLeftToRightForTheCameraBehindIt) {
    RenderLabel label;
    label.text = "L";  // its stem is on the left, mirrored it would be on the right
    label.position = {0, 0, 5};
    label.height = 1.0f;
    label.color = {0, 1, 0, 1};
    frame.labels.push_back(label);
    const RgbaImage image = Render();
    const Ink ink = FindInk(image, IsGreen);
    ASSERT_GT(ink.count, 100);
    // A third of the ink's own width, rounded down. The two strips have the same number of
    // columns, so their counts can be compared directly.
    const int third = (ink.maxX - ink.minX + 1) / 3;
    // Counts the green pixels in the columns from the first argument up to, but not including, the
    // second, over the height of the ink.
    const auto countColumns = [&](int from, int to) {
        int count = 0;
        for (int y = ink.minY; y <= ink.maxY; ++y) {
            for (int x = from; x < to; ++x) {
                count += IsGreen(PixelAt(image, x, y)) ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(countColumns(ink.minX, ink.minX + third), 2 * countColumns(ink.maxX + 1 - third, ink.maxX + 1));
}

struct LineCase {
    const char* name;
    bool isDotted;
};
void PrintTo(const LineCase& line, std::ostream* out) { *out << line.name; }

class LineTest : public GlRendererTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, LineAcrossTheViewIsVisible) {
    RenderLine line;
    for (int i = 0; i < 20; ++i) {
        // Twenty points evenly spaced by 3 / 19, from x = -1.5 at i = 0 to x = 1.5 at i = 19.
        line.points.push_back({-1.5f + 3.0f * static_cast<float>(i) / 19.0f, 0, 5});
    }
    line.color = {1, 1, 0, 1};
    line.width = 0.1f;
    line.isDotted = GetParam().isDotted;
    frame.lines.push_back(line);
    const RgbaImage image = Render();
    // The line spans 1.5 / (5 tan 30 x 0.5625) of the half-width either side: 249 pixels.
    int yellow = 0;
    int runs = 0;
    bool wasYellow = false;
    // These 401 columns stay within the line's 249 pixels either side, so its ends do not enter
    // the counts.
    for (int x = centreX - 200; x <= centreX + 200; ++x) {
        const Rgb c = PixelAt(image, x, centreY);
        const bool isYellow = c.r > 180 && c.g > 180 && c.b < 100;
        yellow += isYellow ? 1 : 0;
        // A run begins where a yellow pixel follows one that is not: a solid line gives one run, a
        // dotted one a run for each dot crossed.
        runs += (isYellow && !wasYellow) ? 1 : 0;
        wasYellow = isYellow;
    }
    if (GetParam().isDotted) {
        // Fewer than 330 yellow columns out of 401 leaves at least 72 for the gaps, while more
        // than 100 keeps the dots from being mere specks.
        EXPECT_GE(runs, 10);
        EXPECT_GT(yellow, 100);
        EXPECT_LT(yellow, 330);
    } else {
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(yellow, 401);
    }
    // A width of 0.1 at distance 5 is about 17 pixels, so a probe 40 above the centre is clear of
    // the line.
    EXPECT_TRUE(IsNear(PixelAt(image, centreX, centreY - 40), ToRgb(frame.camera.background), 2)) << "thin, not a band";
}

INSTANTIATE_TEST_SUITE_P(Styles, LineTest, ::testing::Values(LineCase{"Solid", false}, LineCase{"Dotted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRendererTest, ParticlesShowWhileTheBurstLivesAndThenVanish) {
    RenderParticles burst;
    burst.origin = {0, 0, 6};
    burst.lifetime = 1.0f;
    burst.isMultiColored = true;
    burst.seed = 7;
    burst.size = 0.3f;
    const Rgb background = ToRgb(frame.camera.background);
    // The burst has many colours, so whatever differs clearly from the background counts as a
    // particle.
    const auto isParticle = [&](Rgb c) { return !IsNear(c, background, 8); };

    burst.age = 0.2f;
    frame.particles = {burst};
    EXPECT_GT(FindInk(Render(), isParticle).count, 200);

    // An age equal to the lifetime already counts as over. The frame holds its own copy of the
    // burst, so the new age takes effect when it is assigned again.
    burst.age = 1.0f;
    frame.particles = {burst};
    EXPECT_EQ(FindInk(Render(), isParticle).count, 0);
}

// Meshes of one kind share a draw: each must still show its own place and colour, whatever
// the order they come in, and a mirrored one its outside.
TEST_F(GlRendererTest, MeshesSharingADrawKeepTheirOwnPlaceAndColour) {
    struct Placed {
        MeshKind kind;
        Vec3 position;
        ColorRgba color;
        Vec3 scale;
    };
    // No two neighbours in this list can share a draw, so drawing them in order would take six
    // draws. The four counted at the end show that the renderer gathers them by kind and keeps the
    // mirrored box, whose faces wind the other way, apart.
    const Placed row[] = {
        {MeshKind::Box, {-2.4f, 0.8f, 8}, {1, 0, 0, 1}, {1, 1, 1}},
        {MeshKind::Sphere, {0, 0.8f, 8}, {0, 1, 0, 1}, {1, 1, 1}},
        {MeshKind::Box, {2.4f, 0.8f, 8}, {0, 0, 1, 1}, {-1, 1, 1}},  // mirrored
        {MeshKind::Capsule, {-2.4f, -1.6f, 8}, {1, 1, 0, 1}, {1, 0.5f, 1}},
        {MeshKind::Box, {0, -1.6f, 8}, {1, 0, 1, 1}, {1, 1, 1}},
        {MeshKind::Sphere, {2.4f, -1.6f, 8}, {0, 1, 1, 1}, {1, 1, 1}},
    };
    GlRendererOptions options;
    options.antiAliasing = AntiAliasing::None;  // no extra pass to count
    std::string error;
    renderer = GlRenderer::Create(options, &error);
    ASSERT_NE(renderer, nullptr) << error;
    frame.light.direction = {0, 0, 1};  // straight from the camera: every front face lit
    for (const Placed& placed : row) {
        AddMesh(placed.kind, placed.position, placed.color, placed.scale);
    }
    const RgbaImage image = Render();
    for (const Placed& placed : row) {
        int x = 0, y = 0;
        ProjectToPixel(frame.camera, placed.position, x, y);
        const Rgb seen = PixelAt(image, x, y);
        const Rgb wanted = ToRgb(placed.color);
        // The colours in the row have channels of 0 or 1 only, so each channel seen must be either
        // bright or nearly dark. A mesh drawn with its neighbour's colour fails in at least one of
        // them.
        for (const auto& [got, want] : {std::pair{seen.r, wanted.r}, {seen.g, wanted.g}, {seen.b, wanted.b}}) {
            if (want > 0) {
                EXPECT_GT(got, 200) << "lit from the front at " << placed.position << ": " << seen;
            } else {
                EXPECT_LT(got, 60) << "at " << placed.position << ": " << seen;
            }
        }
    }
    // Boxes, the mirrored box, spheres, the capsule: once into the shadow map, once shaded.
    EXPECT_EQ(renderer->LastStats().shadowDrawCalls, 4);
    // This total includes the shadow pass: 4 draws into the map and 4 shaded.
    EXPECT_EQ(renderer->LastStats().drawCalls, 8);
}

TEST_F(GlRendererTest, EveryKindOfContentTogetherRaisesNoGlError) {
    // No pixel is probed here: the check is the one in Render(), which expects no GL errors after
    // the draw and the read.
    frame.camera.isSkyClear = true;
    frame.camera.position = {0, 6, -12};
    frame.camera.rotation = Quat::LookRotation({0, -0.4f, 1});
    for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Plane}) {
        AddMesh(kind, {0, 1, 0}, {0.8f, 0.4f, 0.2f, 1}).castsShadow = true;
    }
    AddMesh(MeshKind::Box, {2, 1, 0}, {0.8f, 0.4f, 0.2f, 1}, {-1, 1, 1});  // mirrored
    AddMesh(MeshKind::Box, {2, 1, 0}, {0.8f, 0.4f, 0.2f, 1}, {0, 1, 1});   // flat: skipped
    frame.waters.push_back({});
    frame.lines.push_back({{{0, 1, 0}, {1, 2, 3}}, ColorRgba::White(), 0.1f, true});
    // The text brings letters beyond ASCII, a symbol and a line break into the label.
    frame.labels.push_back({"Größe ✓\nzwei", {0, 3, 0}, Quat::Identity(), 0.5f, ColorRgba::White()});
    frame.particles.push_back({});
    Render();
}

TEST_F(GlRendererTest, EmptyDrawableDrawsNothing) {
    AddMesh(MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    // Draw is called directly because Render() would expect an image of frameWidth by frameHeight.
    renderer->Draw(frame, 0, 0);
    EXPECT_EQ(renderer->TakeGlErrors(), "");
    EXPECT_EQ(renderer->ReadPixels().width, 0);
}

TEST(GlRendererCreateTest, MissingOrBrokenFontIsAClearError) {
    ASSERT_NE(SharedWindow(), nullptr);
    SharedWindow()->MakeCurrent();
    const std::string notAFont = ::testing::TempDir() + "not-a-font.ttf";
    // The stream is a temporary, destroyed at the end of this statement, so the text is written
    // and the file closed before the renderer opens it.
    std::ofstream(notAFont) << "plain text";
    // One path does not exist and the other leads to a file that is no font. Both must give a null
    // renderer and a message of one line that names the path.
    for (const std::string& path : {std::string("/no/such/dir/font.ttf"), notAFont}) {
        GlRendererOptions options;
        options.fontPath = path;
        std::string error;
        EXPECT_EQ(GlRenderer::Create(options, &error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::remove(notAFont.c_str());
}

/// The pixel at (x, y) from the bottom-left, as the interface counts.
Rgb UiPixel(const RgbaImage& image, int x, int y) { return PixelAt(image, x, frameHeight - 1 - y); }

TEST_F(GlRendererTest, TheInterfaceDrawsRoundedShapesSpritesTextAndClipsInOneCall) {
    // A sprite: left half green, right half blue.
    RgbaImage picture;
    picture.width = 8;
    picture.height = 4;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            picture.pixels.insert(picture.pixels.end(), {0, static_cast<std::uint8_t>(x < 4 ? 220 : 0),
                                                         static_cast<std::uint8_t>(x < 4 ? 0 : 220), 255});
        }
    }
    const std::string sprite = ::testing::TempDir() + "ui-sprite.png";
    std::string error;
    ASSERT_TRUE(WritePng(sprite, picture, &error)) << error;

    RenderUiItem rounded;
    rounded.rect = {{100, 100}, {300, 300}};
    rounded.color = {0.9f, 0.1f, 0.1f, 1.0f};
    rounded.cornerRadius = 60.0f;
    frame.ui.push_back(rounded);
    RenderUiItem flag;
    flag.rect = {{320, 600}, {520, 700}};
    flag.sprite = sprite;
    frame.ui.push_back(flag);
    RenderUiItem text;
    text.kind = RenderUiItem::Kind::Text;
    text.rect = {{40, 800}, {500, 900}};
    text.text = "MMMM";
    text.fontSize = 80.0f;
    text.color = ColorRgba::White();
    frame.ui.push_back(text);
    RenderUiItem clipped = rounded;
    clipped.rect = {{320, 100}, {520, 300}};
    clipped.cornerRadius = 0.0f;
    // The clip keeps the left half of the rectangle: x = 380 is drawn, while x = 460, still inside
    // the rectangle, is not.
    clipped.clip = Rect{{320, 100}, {420, 300}};
    frame.ui.push_back(clipped);

    const RgbaImage image = Render();
    const Rgb background = ToRgb(frame.camera.background);
    EXPECT_TRUE(IsRedish(UiPixel(image, 200, 200))) << UiPixel(image, 200, 200);
    EXPECT_TRUE(IsRedish(UiPixel(image, 102, 200))) << "the straight edge";
    // The corner's arc has its centre at (160, 160) and a radius of 60. The pixel (104, 104) is 56
    // away in both directions, about 79 in all, so it lies outside the arc although it is inside
    // the rectangle.
    EXPECT_TRUE(IsNear(UiPixel(image, 104, 104), background, 2))
        << "the rounded corner is cut: " << UiPixel(image, 104, 104);
    // Eight picture pixels over 200 screen pixels make 25 each, so the colours meet at x = 420.
    // Both probes keep 60 away from there, clear of any blending between the halves.
    const Rgb left = UiPixel(image, 360, 650);
    const Rgb right = UiPixel(image, 480, 650);
    EXPECT_TRUE(left.g > 180 && left.b < 40) << left;
    EXPECT_TRUE(right.b > 180 && right.g < 40) << right;
    int white = 0;
    // Takes every second pixel of a row through the middle of the text's rectangle. The upright
    // strokes of an M run over its whole height, so the row crosses them without knowing the exact
    // baseline.
    for (int x = 40; x < 500; x += 2) {
        const Rgb p = UiPixel(image, x, 850);
        white += p.r > 230 && p.g > 230 && p.b > 230 ? 1 : 0;
    }
    EXPECT_GT(white, 20) << "the letters";
    EXPECT_TRUE(IsRedish(UiPixel(image, 380, 200)));
    EXPECT_TRUE(IsNear(UiPixel(image, 460, 200), background, 2)) << "outside the clip";
    // A plain shape, a sprite, a text and a clipped shape have to share this one draw, so none of
    // them may need a change of GL state in between.
    EXPECT_EQ(renderer->LastStats().uiDrawCalls, 1);
    EXPECT_EQ(renderer->TakeSpriteErrors(), "");

    // A picture that is not there is reported once and draws nothing.
    frame.ui = {flag};
    frame.ui[0].sprite = ::testing::TempDir() + "no-such-sprite.png";
    const RgbaImage without = Render();
    EXPECT_TRUE(IsNear(UiPixel(without, 360, 650), background, 2));
    EXPECT_NE(renderer->TakeSpriteErrors().find("no-such-sprite.png"), std::string::npos);
    // The same item is drawn again with the picture still absent. The report was taken above, so
    // an empty one now shows that the failure is remembered and not reported each frame.
    Render();
    EXPECT_EQ(renderer->TakeSpriteErrors(), "");
    std::remove(sprite.c_str());
}

// The glyph atlas grows its rows as text needs new glyphs: a label and an interface text drawn
// before and after hundreds of other glyphs came in look the same, whether their layout was
// kept (the interface's, by key) or made again (the scene's labels).
TEST_F(GlRendererTest, TextLooksTheSameAfterTheGlyphAtlasGrew) {
    RenderUiItem text;
    text.kind = RenderUiItem::Kind::Text;
    text.rect = {{40, 700}, {500, 800}};
    text.text = "Wave 7";
    text.fontSize = 70.0f;
    text.color = ColorRgba::White();
    // The key lets the renderer keep this text's layout from frame to frame. It stays 1 in all
    // three draws, so the last one may use a layout made before the atlas grew.
    text.key = 1;
    frame.ui = {text};
    frame.labels = {{"Kg", {0, 0.5f, 6}, Quat::Identity(), 0.6f, ColorRgba::White()}};
    const RgbaImage before = Render();

    // Latin, Greek and Cyrillic letters in both cases: far more rows than the first text took.
    std::string many;
    // Six starting points of 24 code points each make 144, for example A to X for the first.
    for (char32_t code : {U'A', U'a', U'\u0391', U'\u03B1', U'\u0410', U'\u0430'}) {
        for (char32_t c = code; c < code + 24; ++c) {
            AppendCodePoint(many, c);
        }
    }
    RenderUiItem filler = text;
    filler.rect = {{0, 0}, {540, 400}};
    filler.text = many;
    filler.fontSize = 90.0f;
    // The filler starts as a copy of the first text, so it needs a key of its own to be told apart
    // from it.
    filler.key = 2;
    frame.ui = {text, filler};
    // Both texts and the label are in this frame, so the atlas takes in the new glyphs while the
    // earlier ones are in use. The image itself is not examined.
    Render();

    frame.ui = {text};
    const RgbaImage after = Render();
    int differing = 0;
    int lit = 0;
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            const Rgb a = PixelAt(before, x, y);
            differing += IsNear(a, PixelAt(after, x, y), 2) ? 0 : 1;
            // Two empty images would also be equal, so the bright pixels are counted to prove that
            // there was text to compare.
            lit += a.r > 200 && a.g > 200 && a.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 500) << "both texts are drawn";
    EXPECT_EQ(differing, 0);
}

// Pictures added frame after frame fill the sprite page downwards (its texture grows with its
// shelves): the first picture is still drawn from where it was packed, and every later one in
// its own colour, whether it came in an earlier frame or in the one that grew the page.
TEST_F(GlRendererTest, SpritesKeepTheirPicturesAsTheirPageGrows) {
    constexpr int count = 14;  // four shelves of full-size pictures, past half a page
    std::vector<std::string> paths;
    std::vector<Rgb> colours;
    for (int i = 0; i < count; ++i) {
        RgbaImage picture;
        picture.width = SpriteAtlas::maxSide;
        picture.height = SpriteAtlas::maxSide * 3 / 4;
        // Over 14 pictures red climbs from 40 to 235 and green falls from 230 to 74, so both stay
        // within a byte. Neighbours differ by 15 in red, 12 in green and 170 in blue, well over
        // the tolerance of 3, so a mixed-up picture is noticed.
        const Rgb colour{40 + 15 * i, 230 - 12 * i, i % 2 == 0 ? 30 : 200};
        for (int p = 0; p < picture.width * picture.height; ++p) {
            picture.pixels.insert(picture.pixels.end(),
                                  {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                                   static_cast<std::uint8_t>(colour.b), 255});
        }
        paths.push_back(::testing::TempDir() + "grow-sprite-" + std::to_string(i) + ".png");
        colours.push_back(colour);
        std::string error;
        ASSERT_TRUE(WritePng(paths.back(), picture, &error)) << error;
    }
    const auto tile = [&](int i) {
        RenderUiItem item;
        // The tiles stand four to a row, 130 pixels apart: picture 13 is in column 1 of row 3, at
        // (150, 430). At 100 by 75 they have the shape of the pictures and do not overlap.
        const float x = static_cast<float>(20 + (i % 4) * 130);
        const float y = static_cast<float>(40 + (i / 4) * 130);
        item.rect = {{x, y}, {x + 100, y + 75}};
        item.sprite = paths[static_cast<std::size_t>(i)];
        return item;
    };
    // One picture, then two more, then the rest in a single frame.
    for (int shown : {1, 3, count}) {
        frame.ui.clear();
        for (int i = 0; i < shown; ++i) {
            frame.ui.push_back(tile(i));
        }
        const RgbaImage image = Render();
        for (int i = 0; i < shown; ++i) {
            // The tile's position is worked out again in whole pixels, plus 50 and 37 to reach its
            // middle, away from the blended edges.
            const Rgb centre = UiPixel(image, 20 + (i % 4) * 130 + 50, 40 + (i / 4) * 130 + 37);
            EXPECT_TRUE(IsNear(centre, colours[static_cast<std::size_t>(i)], 3))
                << "picture " << i << " of " << shown << ": " << centre << " for " << colours[static_cast<std::size_t>(i)];
        }
    }
    EXPECT_EQ(renderer->TakeSpriteErrors(), "");
    // The files are removed after the last draw, since the renderer reads a picture from its path
    // when it first needs it.
    for (const std::string& path : paths) {
        std::remove(path.c_str());
    }
}

}  // namespace
}  // namespace tt::test
