// The shop as the window draws it: the executable's --screenshot after tapping the start
// screen's shop button and the next arrow, probed where the same run in this process puts the
// character on show, the balance's diamond, the price display and the buy button.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SimRunner.h"
#include "app/session/GameSession.h"
#include "platform/render/PngReader.h"
#include "platform/render/RenderTestWindow.h"
#include "platform/render/SceneView.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/ui/UiInput.h"

namespace tt::test {
namespace {

constexpr int frames = 50;

/// The pixel at a screen point given from the bottom-left, as UiInput gives it.
Rgb AtScreen(const RgbaImage& image, Vec2 point) {
    const int x = std::clamp(static_cast<int>(point.x), 0, frameWidth - 1);
    const int y = std::clamp(frameHeight - 1 - static_cast<int>(point.y), 0, frameHeight - 1);
    return PixelAt(image, x, y);
}

TEST(ShopWindow, TheShopShowsTheCharacterOnShowItsPriceTheBalanceAndTheButtons) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = TempDir("shop-window");
    const auto store = dir / "store.sqlite3";
    const SimRun prepared =
        RunTosstide({"sim", "--level", "1", "--set", "DiamondCount=320", "--store", store.string(), "--frames", "1"});
    ASSERT_EQ(prepared.exitCode, 0) << prepared.output;
    WriteFile(dir / "taps.json", R"([{"frame": 2, "type": "tap", "name": "ShopButton"},
                                      {"frame": 10, "type": "tap", "name": "Next"}])");
    const auto shot = dir / "shop.png";
    const SimRun run =
        RunTosstide({"play", "--no-start", "--store", store.string(), "--script", (dir / "taps.json").string(), "--frames",
                     std::to_string(frames), "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(ReadPng(shot.string(), image, &error)) << error;
    ASSERT_EQ(image.width, frameWidth);

    // The same taps in this process say where things are.
    SessionConfig config;
    config.isNoStart = true;
    config.screenWidth = frameWidth;
    config.screenHeight = frameHeight;
    config.contentDir = TT_CONTENT_DIR;
    config.storeFile = (dir / "copy.sqlite3").string();
    config.sets = {{"DiamondCount", "320"}, {"LevelCount", "1"}};
    for (const auto& [frame, widget] : {std::pair{2LL, "ShopButton"}, std::pair{10LL, "Next"}}) {
        ScriptEvent tap;
        tap.frame = frame;
        tap.kind = ScriptEvent::Kind::Tap;
        tap.name = widget;
        config.script.push_back(tap);
    }
    GameSession session(config);
    for (int i = 0; i < frames; ++i) {
        session.Step();
    }
    const Scene& scene = *session.GetEngine().ActiveScene();
    ASSERT_EQ(scene.Name(), "ShopScene");
    RenderFrame frame;
    SceneViewOptions options;
    options.aspect = static_cast<float>(frameWidth) / frameHeight;
    BuildSceneFrame(scene, options, frame);

    // The second character's fox-red chest (over its hips, above its white belly), turning on the stage.
    const SceneObject* body = scene.FindObject("Characters") != nullptr
                                  ? scene.FindObject("Characters")->FindByPath("Character1/Figure/Body")
                                  : nullptr;
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->IsActiveInHierarchy());
    int x = 0, y = 0;
    ProjectToPixel(frame.camera, body->Position() + Vec3{0, 0.85f, 0}, x, y);
    const Rgb red = PixelAt(image, x, y);
    EXPECT_GT(red.r, red.g + 60) << "the body at " << x << "," << y << ": " << red;
    EXPECT_GT(red.r, red.b + 60) << red;

    // The diamonds: the balance's at the top, the price's under the stage, both blue.
    const auto balanceDiamond = UiInput::FindWidgetCentre(scene, session.Screen(), "Diamond");  // the first drawn
    const auto price = UiInput::FindWidgetCentre(scene, session.Screen(), "Price1");
    ASSERT_TRUE(balanceDiamond.has_value());
    ASSERT_TRUE(price.has_value());
    // The price's diamond sits 80 of the panel's 400 reference pixels from its left edge; the
    // screen is half the reference's height.
    const Vec2 priceDiamond = *price - Vec2{(200.0f - 80.0f) * frameHeight / 1920.0f, 0.0f};
    for (const Vec2 at : {*balanceDiamond, priceDiamond}) {
        const Rgb blue = AtScreen(image, at);
        EXPECT_GT(blue.b, blue.r + 60) << "diamond at " << at.x << "," << at.y << ": " << blue;
    }
    // The buy button in its green.
    const auto buy = UiInput::FindWidgetCentre(scene, session.Screen(), "Buy");
    ASSERT_TRUE(buy.has_value());
    const Rgb green = AtScreen(image, *buy + Vec2{80.0f, 0.0f});  // beside its caption
    EXPECT_GT(green.g, green.r + 40) << green;
    EXPECT_GT(green.g, green.b + 40) << green;
}

}  // namespace
}  // namespace tt::test
