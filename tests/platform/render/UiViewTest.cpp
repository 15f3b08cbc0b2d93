// From a scene's widgets to the interface's draw list: order, the pressed look, the caret of
// the focused field, the open list on top, nothing of hidden widgets or world labels.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/UiView.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiInput.h"

namespace tt::test {
namespace {

class UiViewTest : public ::testing::Test {
protected:
    UiViewTest() {
        canvas = &scene.CreateObject("UI");
        canvas->AddComponent<Canvas>();
    }

    /// A widget centred at `centre` of `size` (reference pixels, from its parent's bottom-left).
    SceneObject& Widget(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = scene.CreateObject(name, parent != nullptr ? parent : canvas);
        auto& rect = object.AddComponent<RectTransform>();
        // With both anchors on the parent's bottom-left corner the widget does not stretch:
        // sizeDelta is its whole size and the position counts from that corner.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return object;
    }
    TextLabel& Label(SceneObject& parent, const char* text) {
        // The label is a child centred on its parent and just as large, so both get the same
        // screen rectangle. The parent must have a RectTransform, as those made by Widget do.
        auto& label = Widget("Label",
                             {parent.GetComponent<RectTransform>()->sizeDelta.x / 2,
                              parent.GetComponent<RectTransform>()->sizeDelta.y / 2},
                             parent.GetComponent<RectTransform>()->sizeDelta, &parent)
                          .AddComponent<TextLabel>();
        label.text = text;
        return label;
    }
    void Route(bool isPressed, bool isHeld, bool isReleased, Vec2 screenPoint) {
        UiInputFrame input;
        input.pointer.isPressedThisFrame = isPressed;
        input.pointer.isHeld = isHeld;
        input.pointer.isReleasedThisFrame = isReleased;
        input.pointer.position = {screenPoint.x, screenPoint.y, 0.0f};
        // Widgets just made by a test have not been through a frame, so what is pending is started
        // before the input reaches them.
        scene.StartPending();
        router.Route(scene, screen, input);
    }
    // The first match is returned, or null if no such text is drawn. The pointer leads into
    // `frame.ui`, so it must be fetched anew after each BuildUiFrame.
    const RenderUiItem* ItemWithText(const std::string& text) const {
        for (const RenderUiItem& item : frame.ui) {
            if (item.kind == RenderUiItem::Kind::Text && item.text == text) {
                return &item;
            }
        }
        return nullptr;
    }

    // The order of these members matters: the engine is built on the store and the scene on the
    // engine, and they are destroyed the other way round.
    MemoryStore store;
    Engine engine{store, [](Engine&, const std::string&) { return std::unique_ptr<Scene>(); }};
    Scene scene{engine, "Ui"};
    SceneObject* canvas = nullptr;
    // The screen is half the reference size, so places given to Widget come out halved in the draw
    // list.
    UiScreen screen{540, 960, {}};
    UiInput router;
    RenderFrame frame;
};

TEST_F(UiViewTest, WidgetsAreDrawnInHierarchyOrderAtTheirScreenPlaces) {
    SceneObject& panel = Widget("Panel", {540, 960}, {1000, 1600});
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.color = {0.1f, 0.2f, 0.3f, 0.9f};
    panelImage.cornerRadius = 40.0f;
    SceneObject& play = Widget("Play", {500, 300}, {600, 160}, &panel);
    play.AddComponent<Image>();
    play.AddComponent<Button>().onClick = "Nothing.Here";
    Label(play, "PLAY").fontSize = 60.0f;
    SceneObject& hidden = Widget("Hidden", {500, 800}, {100, 100}, &panel);
    hidden.AddComponent<Image>();
    hidden.SetActive(false);
    scene.CreateObject("WorldLabel").AddComponent<TextLabel>().text = "over a character";

    BuildUiFrame(scene, screen, frame);
    // The three are the panel, the button's image and its label; the inactive widget and the label
    // outside the canvas add nothing.
    ASSERT_EQ(frame.ui.size(), 3u);
    // The panel spans 40 to 1040 by 160 to 1760 in reference pixels, halved here. Play's centre
    // counts from that corner, (40 + 500, 160 + 300) = (540, 460), which is (270, 230) on the
    // screen.
    EXPECT_EQ(frame.ui[0].rect, (Rect{{20, 80}, {520, 880}}));
    EXPECT_FLOAT_EQ(frame.ui[0].cornerRadius, 20.0f) << "reference pixels scaled to the screen";
    EXPECT_EQ(frame.ui[0].color, panelImage.color);
    EXPECT_EQ(frame.ui[1].rect, (Rect{{120, 190}, {420, 270}}));
    const RenderUiItem* text = ItemWithText("PLAY");
    ASSERT_EQ(text, &frame.ui[2]);
    EXPECT_EQ(text->rect, frame.ui[1].rect);
    EXPECT_FLOAT_EQ(text->fontSize, 30.0f);
    EXPECT_NE(text->key, 0u);

    // Pressed, the button and all on it are drawn smaller about its centre and darker.
    Route(true, true, false, {270, 230});
    BuildUiFrame(scene, screen, frame);
    const Button& button = *play.GetComponent<Button>();
    ASSERT_TRUE(button.IsPressed());
    const float s = button.pressedScale;
    // 150 and 40 are half of the button's 300 x 80 screen pixels, measured from its centre.
    const Rect pressed{{270 - 150 * s, 230 - 40 * s}, {270 + 150 * s, 230 + 40 * s}};
    EXPECT_NEAR(frame.ui[1].rect.min.x, pressed.min.x, 1e-3f);
    EXPECT_NEAR(frame.ui[1].rect.max.y, pressed.max.y, 1e-3f);
    // Play's image was given no colour of its own, so the tint shows unmixed.
    EXPECT_NEAR(frame.ui[1].color.r, button.pressedTint.r, 1e-6f);
    EXPECT_NEAR(ItemWithText("PLAY")->fontSize, 30.0f * s, 1e-4f);
    EXPECT_EQ(frame.ui[0].rect, (Rect{{20, 80}, {520, 880}})) << "the panel under it is as it was";
}

TEST_F(UiViewTest, AKeptLayoutPlanDrawsWhatAFreshPassDrawsAsWidgetsComeAndMove) {
    SceneObject& panel = Widget("Panel", {540, 960}, {1000, 1600});
    panel.AddComponent<Image>();
    LayoutPlan plan;
    RenderFrame fresh;
    // `plan` lives on from call to call while the second pass starts without one, so a plan that
    // missed a change shows up as a difference. The sizes are asserted first because the loop
    // indexes both lists.
    const auto expectSameAsFresh = [&](const char* after) {
        BuildUiFrame(scene, screen, frame, plan);
        BuildUiFrame(scene, screen, fresh);
        ASSERT_EQ(frame.ui.size(), fresh.ui.size()) << after;
        for (std::size_t i = 0; i < fresh.ui.size(); ++i) {
            EXPECT_EQ(frame.ui[i].rect, fresh.ui[i].rect) << after << ", item " << i;
        }
    };
    expectSameAsFresh("the first frame");
    SceneObject& badge = Widget("Badge", {100, 100}, {50, 50});
    badge.AddComponent<Image>();
    expectSameAsFresh("a widget added");
    ASSERT_EQ(frame.ui.size(), 2u);
    badge.SetParent(&panel, false);
    expectSameAsFresh("the widget moved into the panel");
    // The badge keeps its position of (100, 100), now counted from the panel's corner at (40,
    // 160): centre (140, 260), halved to (70, 130), with 12.5 to each side.
    EXPECT_EQ(frame.ui[1].rect, (Rect{{57.5f, 117.5f}, {82.5f, 142.5f}})) << "from the panel's corner";
    badge.Destroy();
    // No frame is run here, so the destroyed widget is flushed by hand before the next build.
    scene.FlushDestroyed();
    expectSameAsFresh("the widget destroyed");
    EXPECT_EQ(frame.ui.size(), 1u);
}

TEST_F(UiViewTest, TheFocusedFieldBlinksItsCaretAndAnOpenListIsDrawnOverTheRest) {
    SceneObject& name = Widget("Nickname", {540, 1400}, {700, 140});
    auto& field = name.AddComponent<InputField>();
    TextLabel& typed = Label(name, "");
    field.textComponent = ComponentRef<TextLabel>(&typed);
    SceneObject& flags = Widget("Flags", {540, 1100}, {700, 140});
    auto& dropdown = flags.AddComponent<Dropdown>();
    dropdown.options = {{"Chile", {}}, {"Japan", {"jp.png", "/flags/jp.png"}}};
    // This image comes last in the hierarchy, so by plain order it would cover the dropdown's
    // list; that makes it the test for the list being on top.
    Widget("Above", {540, 900}, {1080, 200}).AddComponent<Image>();

    Route(true, false, true, {270, 700});  // a tap on the field
    ASSERT_TRUE(field.IsFocused());
    BuildUiFrame(scene, screen, frame);
    // The other item is the image; the closed dropdown has no picture or label to draw. Once the
    // caret blinks off, the empty label gives no item either and one is left.
    ASSERT_EQ(frame.ui.size(), 2u) << "an empty field shows only its caret";
    EXPECT_TRUE(frame.ui[0].hasCaret);
    EXPECT_EQ(frame.ui[0].caretColor, field.caretColor);
    scene.RunFrame(0.6f);  // half a second on: the caret is off
    BuildUiFrame(scene, screen, frame);
    EXPECT_EQ(frame.ui.size(), 1u);

    Route(true, false, true, {270, 550});  // a tap on the dropdown
    ASSERT_TRUE(dropdown.IsOpen());
    // Opening the list takes the focus from the field, so its caret is gone and the image becomes
    // item 0.
    ASSERT_FALSE(field.IsFocused());
    BuildUiFrame(scene, screen, frame);
    // The image below the dropdown comes first; the list after it, on top.
    EXPECT_EQ(frame.ui[0].rect.min.y, 400.0f);
    const RenderUiItem* japan = ItemWithText("Japan");
    ASSERT_NE(japan, nullptr);
    ASSERT_TRUE(japan->clip.has_value());
    EXPECT_GT(japan - frame.ui.data(), 1);
    bool hasFlag = false;
    for (const RenderUiItem& item : frame.ui) {
        hasFlag = hasFlag || item.sprite == "/flags/jp.png";
    }
    EXPECT_TRUE(hasFlag);
    EXPECT_EQ(ItemWithText("Chile")->color, dropdown.selectedColor) << "the selected option is marked";
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

TEST_F(UiViewTest, MasksClipWhatLiesBelowThemAndTheirPresses) {
    // A half-size screen: screen pixels are half the reference pixels.
    SceneObject& window = Widget("Window", {540, 960}, {800, 400});
    window.AddComponent<Image>();
    window.AddComponent<RectMask>();
    // The list is taller than the window and shares its centre, so it sticks out above and below
    // and has to be clipped.
    SceneObject& list = Widget("List", {400, 200}, {800, 1200}, &window);
    list.AddComponent<Image>();
    SceneObject& inner = Widget("Inner", {400, 200}, {200, 100}, &window);
    inner.AddComponent<RectMask>();
    SceneObject& deep = Widget("Deep", {100, 50}, {400, 400}, &inner);
    Label(deep, "deep");
    // The list's corner is at (140, 360), so this centre is (540, 380), or (270, 190) on the
    // screen, and the button spans 165 to 215 in y. The window starts only at 380, so all of the
    // button is clipped away.
    SceneObject& clipped = Widget("Clipped", {400, 20}, {200, 100}, &list);  // below the window
    clipped.AddComponent<Button>().onClick = "Nothing.Here";
    SceneObject& beside = Widget("Beside", {540, 1700}, {100, 100});
    beside.AddComponent<Image>();

    BuildUiFrame(scene, screen, frame);
    const Rect windowRect{{70, 380}, {470, 580}};
    // The four are the window, the list, the deep label and the image beside; the clipped button
    // has no picture.
    ASSERT_EQ(frame.ui.size(), 4u);
    EXPECT_FALSE(frame.ui[0].clip.has_value()) << "the mask's own picture is not clipped";
    EXPECT_EQ(frame.ui[1].clip, windowRect);
    const RenderUiItem* text = ItemWithText("deep");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->clip, (Rect{{220, 455}, {320, 505}})) << "nested masks clip to what both share";
    EXPECT_FALSE(frame.ui.back().clip.has_value()) << "beside the mask nothing is clipped";

    // The clipped button lies outside the window: a press on it is the game's.
    Route(true, true, false, {270, 190});
    EXPECT_FALSE(clipped.GetComponent<Button>()->IsPressed());
    EXPECT_FALSE(router.IsPressOnInterface());
}

TEST_F(UiViewTest, ObjectsTurnedAboutTheirZAxisTurnTheirPicturesAndWhatIsOnThem) {
    SceneObject& wheel = Widget("Wheel", {540, 960}, {800, 800});
    wheel.AddComponent<Image>();
    wheel.localRotation = Quat::Euler(0.0f, 0.0f, 90.0f);
    SceneObject& tip = Widget("Tip", {800, 400}, {100, 100}, &wheel);  // 400 right of the centre
    tip.AddComponent<Image>();

    BuildUiFrame(scene, screen, frame);
    ASSERT_EQ(frame.ui.size(), 2u);
    EXPECT_NEAR(frame.ui[0].rotation, 90.0f, 1e-3f);
    // The rectangle is given unturned and the angle travels beside it, so the drawing turns the
    // corners.
    EXPECT_EQ(frame.ui[0].rect, (Rect{{70, 280}, {470, 680}})) << "turned about its own centre: the same place";
    // The tip has no rotation of its own; the angle is the wheel's, and its centre is carried
    // round the wheel's centre as well.
    EXPECT_NEAR(frame.ui[1].rotation, 90.0f, 1e-3f);
    const Vec2 tipCentre = frame.ui[1].rect.Center();
    EXPECT_NEAR(tipCentre.x, 270.0f, 1e-2f) << "a quarter turn takes the right edge to the top";
    EXPECT_NEAR(tipCentre.y, 480.0f + 200.0f, 1e-2f);
}

}  // namespace
}  // namespace tt::test
