// The layout model: one authored layout fitted to portrait, landscape and narrow screens, with
// and without a safe-area inset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace tt::test {
namespace {

RectTransform& Widget(Scene& scene, SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                      Vec2 position, Vec2 size) {
    auto& widget = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
    widget.anchorMin = anchorMin;
    widget.anchorMax = anchorMax;
    widget.pivot = pivot;
    widget.anchoredPosition = position;
    widget.sizeDelta = size;
    return widget;
}

struct LayoutCase {
    const char* what;
    UiScreen screen;
    // Screen pixels (x0, y0, x1, y1) of each widget.
    Rect topLeftLabel;
    Rect centredButton;
    Rect insetPanel;
    Rect cornerBadge;  // inside the panel, at its bottom-right
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, EveryWidgetLandsWhereItsAnchorsPivotAndSizeSay) {
    const LayoutCase& c = GetParam();
    MemoryStore store;
    Engine engine(store, [](Engine&, const std::string&) { return std::unique_ptr<Scene>(); });
    Scene scene(engine, "Layout");
    SceneObject& ui = scene.CreateObject("UI");
    ui.AddComponent<Canvas>();
    // A group without a rect of its own passes its parent's on.
    SceneObject& group = scene.CreateObject("Group", &ui);
    RectTransform& label = Widget(scene, group, "Level", {0, 1}, {0, 1}, {0, 1}, {40, -40}, {300, 100});
    RectTransform& button = Widget(scene, ui, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {600, 160});
    RectTransform& panel = Widget(scene, ui, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
    RectTransform& badge = Widget(scene, panel.Object(), "Badge", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100});
    RectTransform& backdrop = Widget(scene, ui, "PopupBackground", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    backdrop.isCoveringScreen = true;
    group.SetActive(false);  // hidden widgets are laid out too

    const std::vector<LaidOutCanvas> canvases = LayOutCanvases(scene, c.screen);
    ASSERT_EQ(canvases.size(), 1u);
    const CanvasFrame& frame = canvases[0].frame;
    const auto expectRect = [&](const char* what, const RectTransform& widget, const Rect& expected) {
        const Rect got = frame.ToScreen(widget.rect);
        EXPECT_NEAR(got.min.x, expected.min.x, 0.01f) << what << " " << got;
        EXPECT_NEAR(got.min.y, expected.min.y, 0.01f) << what << " " << got;
        EXPECT_NEAR(got.max.x, expected.max.x, 0.01f) << what << " " << got;
        EXPECT_NEAR(got.max.y, expected.max.y, 0.01f) << what << " " << got;
    };
    expectRect("label", label, c.topLeftLabel);
    expectRect("button", button, c.centredButton);
    expectRect("panel", panel, c.insetPanel);
    expectRect("badge", badge, c.cornerBadge);
    expectRect("backdrop", backdrop, c.screen.Full());
    EXPECT_EQ(CanvasOf(canvases, badge.Object()), &canvases[0]);
    EXPECT_EQ(CanvasOf(canvases, ui), &canvases[0]);

    // Canvas units come back from screen pixels: the point a pointer hits.
    const Vec2 centre = frame.ToScreen(button.rect.Center());
    EXPECT_TRUE(button.rect.Contains(frame.ToCanvas(centre)));
}

TEST(LayoutPasses, ALandscapeHeightFillsALandscapeScreensHeightAndWidthAndLeavesPortraitAlone) {
    MemoryStore store;
    Engine engine(store, [](Engine&, const std::string&) { return std::unique_ptr<Scene>(); });
    Scene scene(engine, "Layout");
    Canvas& canvas = scene.CreateObject("UI").AddComponent<Canvas>();
    canvas.landscapeHeight = 1200.0f;
    struct Case {
        const char* what;
        UiScreen screen;
        float scale;
        Vec2 size;  // canvas units
        Vec2 origin;
    } cases[] = {
        {"landscape: 1200 units high, the whole width", {1280, 720, {}}, 0.6f, {1280.0f / 0.6f, 1200}, {0, 0}},
        {"landscape with a notch at the left", {1920, 1080, {90, 0, 0, 0}}, 0.9f, {1830.0f / 0.9f, 1200}, {90, 0}},
        {"portrait: the reference column as before", {540, 960, {}}, 0.5f, {1080, 1920}, {0, 0}},
        {"a square screen counts as portrait",
         {1000, 1000, {}},
         1000.0f / 1920.0f,
         {1080, 1920},
         {(1000.0f - 1080.0f * 1000.0f / 1920.0f) / 2.0f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CanvasFrame frame = canvas.Frame(c.screen);
        EXPECT_NEAR(frame.scale, c.scale, 1e-4f);
        EXPECT_NEAR(frame.size.x, c.size.x, 0.05f);
        EXPECT_NEAR(frame.size.y, c.size.y, 0.05f);
        EXPECT_NEAR(frame.origin.x, c.origin.x, 0.05f);
        EXPECT_NEAR(frame.origin.y, c.origin.y, 0.05f);
    }
}

TEST(LayoutPasses, AKeptPlanFollowsTheHierarchyAndTheFieldsAsTheyAreNow) {
    MemoryStore store;
    Engine engine(store, [](Engine&, const std::string&) { return std::unique_ptr<Scene>(); });
    Scene scene(engine, "Layout");
    Scene other(engine, "Other");
    const UiScreen screen{1080, 1920, {}};
    LayoutPlan plan;
    SceneObject& ui = scene.CreateObject("UI");
    ui.AddComponent<Canvas>();
    RectTransform& panel = Widget(scene, ui, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
    other.CreateObject("OtherUI").AddComponent<Canvas>();
    other.CreateObject("SecondUI").AddComponent<Canvas>();
    ASSERT_EQ(LayOutCanvases(scene, screen, plan).size(), 1u);

    // Added under the panel: placed in it.
    RectTransform& badge = Widget(scene, panel.Object(), "Badge", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
    const std::vector<LaidOutCanvas> first = LayOutCanvases(scene, screen, plan);
    EXPECT_EQ(first[0].frame.ToScreen(badge.rect), (Rect{{940, 40}, {1040, 140}}));

    // Another scene laid out with the same plan has its own canvases.
    EXPECT_EQ(LayOutCanvases(other, screen, plan).size(), 2u);

    // Moved to the canvas itself: placed in the canvas's bounds.
    badge.Object().SetParent(&ui, false);
    EXPECT_EQ(LayOutCanvases(scene, screen, plan)[0].frame.ToScreen(badge.rect), (Rect{{980, 0}, {1080, 100}}));

    // Fields changed with the hierarchy as it was: placed anew.
    badge.Object().SetParent(&panel.Object(), false);
    LayOutCanvases(scene, screen, plan);
    panel.sizeDelta = {-200, -200};
    EXPECT_EQ(LayOutCanvases(scene, screen, plan)[0].frame.ToScreen(badge.rect), (Rect{{880, 100}, {980, 200}}));

    // A canvas added, then one destroyed.
    SceneObject& popup = scene.CreateObject("Popup");
    popup.AddComponent<Canvas>();
    EXPECT_EQ(LayOutCanvases(scene, screen, plan).size(), 2u);
    ui.Destroy();
    scene.FlushDestroyed();
    const std::vector<LaidOutCanvas> last = LayOutCanvases(scene, screen, plan);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(&last[0].canvas->Object(), &popup);
}

TEST(LayoutPasses, CanvasesComeInHierarchyOrderWhereverTheyWereMadeAndMoveWithKeptObjects) {
    MemoryStore store;
    Engine engine(store, [](Engine&, const std::string&) { return std::unique_ptr<Scene>(); });
    auto scene = std::make_unique<Scene>(engine, "Layout");
    const UiScreen screen{1080, 1920, {}};
    LayoutPlan plan;
    auto names = [&](const Scene& of) {
        std::vector<std::string> found;
        for (const LaidOutCanvas& laid : LayOutCanvases(of, screen, plan)) {
            found.push_back(laid.canvas->Object().name);
        }
        return found;
    };
    SceneObject& level = scene->CreateObject("Level");
    SceneObject& hud = scene->CreateObject("Hud");
    hud.AddComponent<Canvas>();
    // Made after the hud, but deeper in an object before it.
    SceneObject& racer = scene->CreateObject("Racer", &level);
    scene->CreateObject("Nick", &racer).AddComponent<Canvas>();
    // Inside the hud's tree: laid out with it, not on its own.
    Widget(*scene, hud, "Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).Object().AddComponent<Canvas>();
    EXPECT_EQ(names(*scene), (std::vector<std::string>{"Nick", "Hud"}));

    // Moved to the end: drawn last.
    racer.SetParent(nullptr);
    EXPECT_EQ(names(*scene), (std::vector<std::string>{"Hud", "Nick"}));

    // A canvas kept across a load goes with its object; one destroyed is gone.
    hud.KeepAcrossSceneLoads();
    racer.Destroy();
    scene->FlushDestroyed();
    auto next = std::make_unique<Scene>(engine, "Next");
    next->CreateObject("Menu").AddComponent<Canvas>();
    next->AdoptKeptObjects(*scene);
    EXPECT_EQ(names(*scene), (std::vector<std::string>{}));
    scene.reset();
    EXPECT_EQ(names(*next), (std::vector<std::string>{"Menu", "Hud"}));
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(
                             // Half the reference: everything at half size.
                             LayoutCase{"540x960",
                                        {540, 960, {}},
                                        {{20, 890}, {170, 940}},
                                        {{120, 290}, {420, 370}},
                                        {{20, 20}, {520, 940}},
                                        {{410, 30}, {510, 80}}},
                             LayoutCase{"1080x1920",
                                        {1080, 1920, {}},
                                        {{40, 1780}, {340, 1880}},
                                        {{240, 580}, {840, 740}},
                                        {{40, 40}, {1040, 1880}},
                                        {{820, 60}, {1020, 160}}},
                             // Landscape: the portrait layout at the window's height, centred, the view on both sides.
                             LayoutCase{"1280x720",
                                        {1280, 720, {}},
                                        {{452.5f, 667.5f}, {565, 705}},
                                        {{527.5f, 217.5f}, {752.5f, 277.5f}},
                                        {{452.5f, 15}, {827.5f, 705}},
                                        {{745, 22.5f}, {820, 60}}},
                             // A phone narrower than 9:16: the height still fills, the canvas is narrower and
                             // stretched widgets follow.
                             LayoutCase{"1080x2340",
                                        {1080, 2340, {}},
                                        {{48.75f, 2169.375f}, {414.375f, 2291.25f}},
                                        {{174.375f, 706.875f}, {905.625f, 901.875f}},
                                        {{48.75f, 48.75f}, {1031.25f, 2291.25f}},
                                        {{763.125f, 73.125f}, {1006.875f, 195}}},
                             // A notch and a home bar: the canvas fits between them; the backdrop still covers all.
                             LayoutCase{"1080x2340 inset",
                                        {1080, 2340, {0, 0, 100, 60}},
                                        {{45.417f, 2081.042f}, {386.042f, 2194.583f}},
                                        {{199.375f, 718.542f}, {880.625f, 900.208f}},
                                        {{45.417f, 105.417f}, {1034.583f, 2194.583f}},
                                        {{784.792f, 128.125f}, {1011.875f, 241.667f}}}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace tt::test
