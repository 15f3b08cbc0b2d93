// Presses on widgets belong to the interface, every other press to the game; buttons click
// when a press is released on them and call the operation they name.
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"

namespace tt::test {
namespace {

class InputRoutingTest : public UiFixture {
protected:
    InputRoutingTest() {
        recorder = &scene.CreateObject("Target").AddComponent<Recorder>();
        // A panel that covers the lower half, with a button on it; a button alone at the top.
        Widget("Panel", {540, 480}, {1080, 960}).AddComponent<Image>().isPointerTarget = true;
        panelButton = &Widget("Retry", {540, 480}, {400, 160}, scene.FindObject("Panel")).AddComponent<Button>();
        panelButton->onClick = "Recorder.Hit";
        topButton = &Widget("Options", {980, 1820}, {120, 120}).AddComponent<Button>();
        topButton->onClick = "Recorder.HitBy";
        Widget("Decoration", {540, 1400}, {600, 200}).AddComponent<Image>();  // not a pointer target
    }

    Recorder* recorder = nullptr;
    Button* panelButton = nullptr;
    Button* topButton = nullptr;
};

TEST_F(InputRoutingTest, PressesOnWidgetsNeverReachTheGame) {
    struct Case {
        const char* what;
        Vec2 press;
        Vec2 release;
        bool isForGame;
        int hits;         // clicks of the panel's button
        int callerCount;  // clicks of the top button
    };
    const Case cases[] = {
        {"tap on a button on a panel", {540, 480}, {540, 480}, false, 1, 0},
        {"press on a button, released off it", {540, 480}, {540, 900}, false, 0, 0},
        {"press off a button, released on it", {100, 100}, {540, 480}, false, 0, 0},
        {"press on the covering panel", {100, 100}, {100, 100}, false, 0, 0},
        {"tap on the top button", {980, 1820}, {980, 1820}, false, 0, 1},
        {"press on a decoration", {540, 1400}, {540, 1400}, true, 0, 0},
        {"press on the open view", {540, 1200}, {600, 1500}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->hits = 0;
        recorder->callers.clear();
        const PointerState down = Press(c.press);
        const PointerState held = Move(c.release);
        const PointerState up = Release(c.release);
        EXPECT_EQ(down.isPressedThisFrame, c.isForGame);
        EXPECT_EQ(held.isHeld, c.isForGame);
        EXPECT_EQ(up.isReleasedThisFrame, c.isForGame);
        EXPECT_EQ(recorder->hits, c.hits);
        ASSERT_EQ(recorder->callers.size(), static_cast<std::size_t>(c.callerCount));
        if (c.callerCount > 0) {
            EXPECT_EQ(recorder->callers[0], "Options") << "the operation hears which button called it";
        }
        EXPECT_FALSE(router.IsPressOnInterface());
    }
}

TEST_F(InputRoutingTest, KeptTargetsFollowTheStructureTheLayoutAndTheWidgetsFields) {
    // Each change comes after frames that kept the targets as they were.
    auto isForGame = [this](Vec2 at) {
        Idle();
        const bool isGame = Press(at).isPressedThisFrame;
        Release(at);
        return isGame;
    };
    const Vec2 free{200, 1650};
    ASSERT_TRUE(isForGame(free));

    // A structure change: a button made where the view was open takes the press.
    Button& added = Widget("Added", free, {160, 160}).AddComponent<Button>();
    added.onClick = "Recorder.Hit";
    EXPECT_FALSE(isForGame(free));
    EXPECT_EQ(recorder->hits, 1) << "and clicks";

    // A layout change with the structure as it was: the button moved by its own field.
    auto& rect = *added.Object().GetComponent<RectTransform>();
    rect.anchoredPosition = {200, 1400};
    EXPECT_TRUE(isForGame(free)) << "no longer where it was";
    EXPECT_FALSE(isForGame({200, 1400})) << "where it went";

    // A layout change of the whole screen: the same widget, other screen pixels.
    screen = {1080, 1920, {}};
    Idle();
    UiInputFrame input;
    input.pointer.isPressedThisFrame = input.pointer.isHeld = true;
    input.pointer.position = {200, 1400, 0};  // the screen is the reference size now
    EXPECT_FALSE(router.Route(scene, screen, input).isPressedThisFrame);
    input.pointer = {};
    input.pointer.isReleasedThisFrame = true;
    router.Route(scene, screen, input);
    screen = {540, 960, {}};

    // A field of the widget, neither structure nor layout: the decoration becomes a target.
    const Vec2 decoration{540, 1400};
    ASSERT_TRUE(isForGame(decoration));
    scene.FindObject("Decoration")->GetComponent<Image>()->isPointerTarget = true;
    EXPECT_FALSE(isForGame(decoration));

    // Hidden, then destroyed: the button lets the press through again.
    added.Object().SetActive(false);
    EXPECT_TRUE(isForGame({200, 1400}));
    added.Object().SetActive(true);
    EXPECT_FALSE(isForGame({200, 1400}));
    added.Object().Destroy();
    scene.FlushDestroyed();
    EXPECT_TRUE(isForGame({200, 1400}));
}

TEST_F(InputRoutingTest, TheGamesPointerIsInReferencePixels) {
    // The screen is 540 x 960: a drag of a quarter of its height is 480 reference pixels.
    const PointerState down = Press({540, 1200});
    EXPECT_TRUE(down.position == (Vec3{540, 1200, 0})) << down.position;
    const PointerState up = Release({540, 1680});
    EXPECT_TRUE(up.position == (Vec3{540, 1680, 0})) << up.position;
}

TEST_F(InputRoutingTest, PressedLookFollowsThePointerAndHiddenOrDisabledButtonsDoNotClick) {
    Press({980, 1820});
    EXPECT_TRUE(topButton->IsPressed());
    Move({700, 1820});
    EXPECT_FALSE(topButton->IsPressed()) << "off the button";
    Move({980, 1820});
    EXPECT_TRUE(topButton->IsPressed()) << "back on it";
    Release({980, 1820});
    EXPECT_FALSE(topButton->IsPressed());
    EXPECT_EQ(recorder->callers.size(), 1u);

    // A button hidden while pressed lets go, and the rest of the press stays the interface's.
    Press({980, 1820});
    topButton->Object().SetActive(false);
    EXPECT_FALSE(Move({980, 1820}).isHeld);
    EXPECT_FALSE(Release({980, 1820}).isReleasedThisFrame);
    EXPECT_EQ(recorder->callers.size(), 1u);
    // Hidden, it is no longer there to press: the game gets the press.
    EXPECT_TRUE(Tap({980, 1820}).isPressedThisFrame);

    // A button that is not interactable takes the press but never clicks.
    panelButton->isInteractable = false;
    EXPECT_FALSE(Tap({540, 480}).isPressedThisFrame);
    EXPECT_EQ(recorder->hits, 0);
}

TEST_F(InputRoutingTest, AReleaseAndANewPressInOneFrameAreTwoGestures) {
    Press({540, 1200});
    // Released over the view, then pressed on the button before the next frame.
    const PointerState both = Frame(true, true, true, {540, 480});
    EXPECT_TRUE(both.isReleasedThisFrame) << "the game's drag ends";
    EXPECT_FALSE(both.isPressedThisFrame) << "the new press is on the button";
    EXPECT_TRUE(panelButton->IsPressed());
    Release({540, 480});
    EXPECT_EQ(recorder->hits, 1);
}

TEST_F(InputRoutingTest, ButtonsCallTheirTargetOrTheOneComponentOfTheType) {
    Recorder& other = scene.CreateObject("Other").AddComponent<Recorder>();
    panelButton->target = ObjectRef(other.Object());
    Tap({540, 480});
    EXPECT_EQ(other.hits, 1);
    EXPECT_EQ(recorder->hits, 0);

    // Nothing to call: a log line, and nothing else happens.
    panelButton->onClick = "Recorder.Nope";
    Tap({540, 480});
    ASSERT_FALSE(engine.events.Events().empty());
    EXPECT_EQ(engine.events.Events().back().name, "button \"Retry\": Recorder has no operation \"Nope\"");
}

TEST_F(InputRoutingTest, APopupShowsOverItsBackdropWhichTakesEveryPress) {
    SceneObject& backdrop = Widget("PopupBackground", {540, 960}, {10, 10});
    backdrop.GetComponent<RectTransform>()->isCoveringScreen = true;
    backdrop.AddComponent<Image>().isPointerTarget = true;
    backdrop.SetActive(false);
    SceneObject& panel = Widget("WheelPanel", {540, 1000}, {800, 800});
    auto& popup = panel.AddComponent<Popup>();
    popup.backdrop = ObjectRef(backdrop);
    // At (540, 700) on the canvas: the panel's rectangle starts at (140, 600).
    auto& close = Widget("Close", {400, 100}, {300, 120}, &panel).AddComponent<Button>();
    close.onClick = "Popup.Close";
    close.target = ObjectRef(panel);
    panel.SetActive(false);
    auto& open = Widget("Spin", {540, 1600}, {300, 120}).AddComponent<Button>();
    open.onClick = "Popup.Open";
    open.target = ObjectRef(panel);

    Tap({540, 1600});
    EXPECT_TRUE(panel.IsActiveSelf());
    EXPECT_TRUE(backdrop.IsActiveSelf());
    // Every press on the dim belongs to the pop-up, even over the open view and the buttons below.
    for (Vec2 at : {Vec2{540, 1200}, Vec2{980, 1820}, Vec2{540, 480}}) {
        EXPECT_FALSE(Tap(at).isPressedThisFrame) << at;
    }
    EXPECT_EQ(recorder->hits, 0);
    EXPECT_TRUE(recorder->callers.empty());
    Tap({540, 700});
    EXPECT_FALSE(panel.IsActiveSelf());
    EXPECT_FALSE(backdrop.IsActiveSelf());
    EXPECT_TRUE(Tap({540, 1200}).isPressedThisFrame);
}

TEST_F(InputRoutingTest, WidgetsAreFoundByNameForScriptedTaps) {
    const auto centre = UiInput::FindWidgetCentre(scene, screen, "Options");
    ASSERT_TRUE(centre.has_value());
    EXPECT_EQ(*centre, (Vec2{490, 910})) << "screen pixels";
    topButton->Object().SetActive(false);
    EXPECT_FALSE(UiInput::FindWidgetCentre(scene, screen, "Options").has_value());
    EXPECT_FALSE(UiInput::FindWidgetCentre(scene, screen, "Nothing").has_value());
}

}  // namespace
}  // namespace tt::test
