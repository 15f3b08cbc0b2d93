/*
 * Feeds hand-made mouse, touch, key and window events through SDL's queue and checks what SdlInput
 * makes of them. The helpers push events; Poll drains them into the shared events and pointer, and
 * Frame also ends the pointer's frame, so a test pushes first, then polls, then looks. Expected
 * positions are in pixels with y counted up from the bottom, while the pushed ones count down from
 * the top. The parameterised tests at the end check that conversion alone, without a window,
 * including a surface with more pixels than window units.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/PointerMapping.h"
#include "platform/input/SdlInput.h"

namespace tt::test {
namespace {

constexpr int width = 540;
constexpr int height = 960;

/// Real SDL events pushed into SDL's own queue, read back through the pump, on an offscreen
/// window of 540 x 960.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when the subsystem starts, so this must come before the init
        // call. The last argument 1 overrides a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input tests", 0, 0, width, height, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        windowId = SDL_GetWindowID(window);
        input = std::make_unique<SdlInput>();
        Poll();  // whatever SDL says about the new window
        // Drops any state the window's own events left, so a test that expects no input can rely
        // on position (0, 0).
        pointer = {};
    }

    // Runs even when SetUp stopped at an ASSERT, hence the null check. The order is the reverse of
    // SetUp: input, then window, then the video subsystem they depend on.
    void TearDown() override {
        input.reset();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// One frame: the pump, then the frame's end for the pointer's edges.
    PointerState Frame() {
        Poll();
        // Copied before EndFrame, which clears the press and release edges; the copy is what the
        // frame's code would have seen.
        const PointerState seen = pointer;
        pointer.EndFrame();
        return seen;
    }

    void Poll() { input->PollEvents(events, pointer); }

    // Positions are window coordinates with y down. SDL_Event is a union, so only the member that
    // belongs to the type is filled. Passing SDL_TOUCH_MOUSEID as which marks the event as made up
    // from a touch.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = windowId;
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = windowId;
            event.button.which = which;
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        // SDL_PushEvent returns 1 when queued, 0 when a filter dropped the event and a negative
        // value on error. ASSERT returns from this helper only, not from the test.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Touch positions are fractions of the window, 0 to 1 with y down, not pixels. The default
    // touch device is an ordinary one; SDL_MOUSE_TOUCHID stands for touches made up from the
    // mouse.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = touch;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = windowId;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void Key(SDL_Keycode code, bool isRepeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = windowId;
        event.key.state = SDL_PRESSED;
        event.key.repeat = isRepeat ? 1 : 0;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = static_cast<Uint8>(id);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    SDL_Window* window = nullptr;
    Uint32 windowId = 0;
    std::unique_ptr<SdlInput> input;
    InputEvents events;
    PointerState pointer;
};

void ExpectAt(const PointerState& state, float x, float y) {
    EXPECT_NEAR(state.position.x, x, 1e-3f);
    EXPECT_NEAR(state.position.y, y, 1e-3f);
    EXPECT_EQ(state.position.z, 0.0f);
}

TEST_F(SdlInputTest, MouseDragPressesHoldsAndReleasesWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    PointerState state = Frame();
    EXPECT_TRUE(state.isPressedThisFrame);
    EXPECT_TRUE(state.isHeld);
    EXPECT_FALSE(state.isReleasedThisFrame);
    // The top row 0 maps to 959, so y = 200 becomes 960 - 1 - 200 = 759.
    ExpectAt(state, 100, height - 1 - 200);

    Mouse(SDL_MOUSEMOTION, 150, 300);
    state = Frame();
    EXPECT_FALSE(state.isPressedThisFrame);
    EXPECT_TRUE(state.isHeld);
    ExpectAt(state, 150, height - 1 - 300);

    Mouse(SDL_MOUSEBUTTONUP, 160, 959);
    state = Frame();
    EXPECT_TRUE(state.isReleasedThisFrame);
    EXPECT_FALSE(state.isHeld);
    ExpectAt(state, 160, 0);

    // A frame without events: the release edge lasts one frame only.
    state = Frame();
    EXPECT_FALSE(state.isPressedThisFrame || state.isReleasedThisFrame || state.isHeld);
}

TEST_F(SdlInputTest, PressAndReleaseWithinOneFrameBothShow) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEBUTTONUP, 12, 22);
    const PointerState state = Frame();
    EXPECT_TRUE(state.isPressedThisFrame);
    EXPECT_TRUE(state.isReleasedThisFrame);
    EXPECT_FALSE(state.isHeld);
    // The position comes from the last event of the frame, the release: y is 959 - 22 = 937.
    ExpectAt(state, 12, height - 1 - 22);
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchAndOtherButtonsAreIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 30, 40, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 60, 0, SDL_BUTTON_RIGHT);
    PointerState state = Frame();
    EXPECT_FALSE(state.isPressedThisFrame || state.isHeld);
    // Neither the made-up motion nor the right button's press may move the pointer, so it is still
    // where SetUp left it.
    ExpectAt(state, 0, 0);

    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID);  // not the real button's release
    state = Frame();
    EXPECT_FALSE(state.isReleasedThisFrame);
    EXPECT_TRUE(state.isHeld);
}

TEST_F(SdlInputTest, FirstFingerIsThePointerInDrawablePixelsOthersAreIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    PointerState state = Frame();
    EXPECT_TRUE(state.isPressedThisFrame);
    EXPECT_TRUE(state.isHeld);
    // Fractions scale by size - 1, so 0 and 1 hit the first and last pixel: x = 0.5 * 539 = 269.5,
    // y = 959 * (1 - 0.25) = 719.25.
    ExpectAt(state, 0.5f * (width - 1), (height - 1) * 0.75f);

    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger joins
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    // Sits between the second finger's events so that following the wrong finger shows: finger 7
    // ends at the bottom left, (0, 0), while finger 8 would give about (431, 192).
    Finger(SDL_FINGERMOTION, 7, 0.0f, 1.0f);
    Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    state = Frame();
    EXPECT_FALSE(state.isPressedThisFrame || state.isReleasedThisFrame);
    EXPECT_TRUE(state.isHeld);
    ExpectAt(state, 0, 0);

    Finger(SDL_FINGERUP, 7, 1.0f, 0.0f);
    state = Frame();
    EXPECT_TRUE(state.isReleasedThisFrame);
    EXPECT_FALSE(state.isHeld);
    ExpectAt(state, width - 1, height - 1);

    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);  // the pointer is free again: any finger takes it
    EXPECT_TRUE(Frame().isPressedThisFrame);
}

TEST_F(SdlInputTest, TouchesMadeUpFromTheMouseAndMouseDuringATouchAreIgnored) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    EXPECT_FALSE(Frame().isPressedThisFrame);

    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Frame();
    // While finger 3 holds the pointer, a real mouse can neither move it to (1, 958) nor release
    // it.
    Mouse(SDL_MOUSEMOTION, 1, 1);
    Mouse(SDL_MOUSEBUTTONUP, 1, 1);
    const PointerState state = Frame();
    EXPECT_FALSE(state.isReleasedThisFrame);
    EXPECT_TRUE(state.isHeld);
    ExpectAt(state, 0.5f * (width - 1), 0.5f * (height - 1));
}

TEST_F(SdlInputTest, KeysAreNamedAndRepeatsDoNotCountAsPresses) {
    Key(SDLK_ESCAPE);
    Key(SDLK_F11);
    Key(SDLK_m, true);
    Key(SDLK_SPACE);
    Poll();
    ASSERT_EQ(events.keyPresses.size(), 4u);
    EXPECT_EQ(events.keyPresses[0].key, Key::Escape);
    EXPECT_EQ(events.keyPresses[1].key, Key::F11);
    EXPECT_EQ(events.keyPresses[2].key, Key::M);
    EXPECT_EQ(events.keyPresses[3].key, Key::Other);
    EXPECT_EQ(events.keyPresses[3].name, "Space");
    EXPECT_TRUE(events.WasPressed(Key::Escape));
    // The repeat stays in keyPresses, as the count of 4 shows, but WasPressed skips it.
    EXPECT_FALSE(events.WasPressed(Key::M)) << "only a repeat";

    Poll();
    EXPECT_TRUE(events.keyPresses.empty()) << "each poll starts afresh";
}

TEST_F(SdlInputTest, WindowLifeAndQuitComeThrough) {
    struct Case {
        SDL_WindowEventID id;
        bool InputEvents::*flag;
    };
    // One event per poll, so a flag seen set belongs to this event and not to an earlier one.
    for (const Case& c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, &InputEvents::isFocusLost},
                          Case{SDL_WINDOWEVENT_FOCUS_GAINED, &InputEvents::isFocusGained},
                          Case{SDL_WINDOWEVENT_MINIMIZED, &InputEvents::isMinimized},
                          Case{SDL_WINDOWEVENT_RESTORED, &InputEvents::isRestored},
                          Case{SDL_WINDOWEVENT_CLOSE, &InputEvents::isQuitRequested}}) {
        WindowEvent(c.id);
        Poll();
        EXPECT_TRUE(events.*c.flag) << "window event " << static_cast<int>(c.id);
        EXPECT_FALSE(events.isResized);
    }

    // The pushed event leaves SDL's data1 and data2 at 0, so the size checked below has to come
    // from the window itself.
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    Poll();
    EXPECT_TRUE(events.isResized);
    EXPECT_EQ(events.drawableWidth, width);
    EXPECT_EQ(events.drawableHeight, height);
    EXPECT_FALSE(events.isQuitRequested);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Poll();
    EXPECT_TRUE(events.isQuitRequested);
}

struct MappingCase {
    const char* name;
    SurfaceSize size;
    float mouseX, mouseY;
    Vec3 mouse;
    float fingerX, fingerY;
    Vec3 finger;
};

class PointerMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PointerMappingTest, WindowPositionsBecomeDrawablePixelsFromTheBottomLeft) {
    const MappingCase& c = GetParam();
    const Vec3 mouse = MouseToPointer(c.mouseX, c.mouseY, c.size);
    const Vec3 finger = FingerToPointer(c.fingerX, c.fingerY, c.size);
    EXPECT_TRUE(mouse == c.mouse) << mouse;
    EXPECT_TRUE(finger == c.finger) << finger;
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, PointerMappingTest,
    ::testing::Values(MappingCase{"Plain", {540, 960, 540, 960}, 0, 0, {0, 959, 0}, 0, 1, {0, 0, 0}},
                      MappingCase{"HighDpi", {540, 960, 1080, 1920}, 100, 200, {200, 1519, 0}, 1, 0, {1079, 1919, 0}},
                      MappingCase{"Middle", {100, 100, 100, 100}, 50, 50, {50, 49, 0}, 0.5f, 0.5f, {49.5f, 49.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tt::test
