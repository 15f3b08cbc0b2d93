// The one window the drawing benchmarks draw into: a portrait 540 x 960 window of SDL's offscreen
// driver (unless the environment names another), made at first use and kept for the run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/Window.h"

namespace tt::bench {

constexpr int windowWidth = 540;
constexpr int windowHeight = 960;

/// The window, or null (said once on stderr, naming `program`) when none can be opened.
inline Window* SharedWindow(const char* program) {
    // Never closed: closing the last GL window unloads Mesa's driver module mid-run.
    static Window* window = [program] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.width = windowWidth;
        options.height = windowHeight;
        options.isVsync = false;
        std::string error;
        std::unique_ptr<Window> made = Window::Create(options, &error);
        if (made == nullptr) {
            std::fprintf(stderr, "%s: no window: %s\n", program, error.c_str());
        }
        return made.release();
    }();
    return window;
}

}  // namespace tt::bench
