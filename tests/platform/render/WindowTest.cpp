/*
 * Checks a window's sizes, swap interval and description, its switch to fullscreen and back, and
 * what creating one reports when video cannot start. The first tests run beside the window shared
 * by the test process, and the one that opens a second window makes the shared one current again.
 * The death tests change the environment in a child process, which reports by exit code and a line
 * on stderr; the parent sees nothing else of it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestWindow.h"

namespace tt::test {
namespace {

TEST(WindowTest, WindowHasItsSizeInPointsAndPixels) {
    Window* window = SharedWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->WindowSize().width, frameWidth);
    EXPECT_EQ(window->WindowSize().height, frameHeight);
    // No scaling offscreen; on a high-DPI screen the drawable is larger.
    EXPECT_EQ(window->DrawableSize().width, frameWidth);
    EXPECT_EQ(window->DrawableSize().height, frameHeight);
    EXPECT_EQ(window->SwapInterval(), 0);
    EXPECT_NE(window->Description().find("OpenGL"), std::string::npos) << window->Description();
    EXPECT_FALSE(window->IsMinimized());
}

TEST(WindowTest, SecondWindowTogglesFullscreenAndClosesCleanly) {
    ASSERT_NE(SharedWindow(), nullptr);
    WindowOptions options;
    options.width = 200;
    options.height = 300;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(options, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->IsFullscreen());
    window->ToggleFullscreen();
    EXPECT_TRUE(window->IsFullscreen());
    window->SetFullscreen(false);
    EXPECT_FALSE(window->IsFullscreen());
    window->SetTitle("renamed");
    window->Swap();
    window.reset();
    // The second window's context is gone with it, so later tests that draw need the shared one
    // current again.
    SharedWindow()->MakeCurrent();
}

// Each runs in a fresh process: SDL reads its driver choice only when video first starts.
class WindowDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[noreturn]] void CreateAndReport() {
    std::string error;
    std::unique_ptr<Window> window = Window::Create({}, &error);
    if (window == nullptr) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        // Exit code 0 stands for the expected outcome: a failure must come with a message, and
        // that message must be a single line.
        std::exit(error.empty() || error.find('\n') != std::string::npos ? 1 : 0);
    }
    // A real display is there after all (a desktop's own driver, not a fallback).
    const bool isFallback = window->Description().find("offscreen") != std::string::npos;
    std::fprintf(stderr, "opened a real window: %s\n", window->Description().c_str());
    // A window whose description says offscreen is the fallback that must not pass for a display,
    // so it fails the test.
    std::exit(isFallback ? 1 : 0);
}

TEST_F(WindowDeathTest, UnknownVideoDriverIsAnErrorNotACrash) {
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "nonexistent", 1);
            CreateAndReport();
        },
        ::testing::ExitedWithCode(0), "error: cannot start SDL video: nonexistent");
}

TEST_F(WindowDeathTest, NoDisplayIsAnErrorEvenThoughSdlFallsBackOffscreen) {
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            CreateAndReport();
        },
        ::testing::ExitedWithCode(0), "error: no display to open a window on|opened a real window");
}

}  // namespace
}  // namespace tt::test
