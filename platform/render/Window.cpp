/*
 * Opens an SDL window with a desktop OpenGL core context and passes the other Window calls on to
 * SDL. Create fills an Impl step by step and wraps it in a Window only once the context is current
 * and new enough; a failure before that lets the Impl's destructor undo the steps already taken.
 * Sizes and window flags are asked of SDL at each call, so only the accepted swap interval is
 * remembered here.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace tt {

namespace {

/// True when SDL_VIDEODRIVER (variable or hint) names `driver`: an offscreen window was asked
/// for, not fallen back to.
bool IsDriverRequested(const char* driver) {
    // The hint covers a driver chosen in code as well as by the environment. Matching a substring
    // lets a list count too: "wayland,offscreen" names "offscreen".
    const char* const requests[] = {std::getenv("SDL_VIDEODRIVER"), SDL_GetHint(SDL_HINT_VIDEODRIVER)};
    for (const char* requested : requests) {
        if (requested != nullptr && std::strstr(requested, driver) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool isVideoStarted = false;

    // Releases in reverse order of creation: the context before its window, the video subsystem
    // last. Each check skips a step that Create never reached.
    ~Impl() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (isVideoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

Window::Window(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    auto impl = std::make_unique<Impl>();
    // The message, with its SDL_GetError text, is built before Create returns and the Impl is torn
    // down, so SDL calls during the cleanup cannot replace the reason.
    const auto fail = [&](const std::string& message) {
        if (error != nullptr) {
            *error = message;
        }
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    // Set only after a successful start, because SDL counts subsystem starts and the destructor
    // must give back exactly one.
    impl->isVideoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver != nullptr ? driver : "none";
    // Without a display SDL 2.26 quietly falls back to its offscreen driver, which would run
    // the game in a window nobody can see.
    if ((driverName == "offscreen" || driverName == "dummy") && !IsDriverRequested(driverName.c_str())) {
        return fail("no display to open a window on (SDL fell back to its '" + driverName +
                    "' video driver); set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen to draw without one");
    }

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both. The reset drops values left by an earlier window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);  // macOS wants it
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.isFullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                    options.height, flags);
    if (impl->window == nullptr) {
        return fail("cannot open a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                    " window on SDL's '" + driverName + "' driver: " + SDL_GetError());
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context == nullptr) {
        return fail("cannot create an OpenGL 3.3 core context on SDL's '" + driverName + "' driver: " + SDL_GetError());
    }
    if (SDL_GL_MakeCurrent(impl->window, impl->context) != 0) {
        return fail(std::string("cannot make the OpenGL context current: ") + SDL_GetError());
    }
    // Epoxy gives the version as ten times the major plus the minor, so 3.2 arrives as 32 and is
    // refused. It asks the current context, hence the place after SDL_GL_MakeCurrent.
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 33) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return fail(std::string("OpenGL 3.3 core is needed; the driver offers ") + (version != nullptr ? version : "none"));
    }

    // `impl` is empty from here on; the Window owns the SDL objects.
    std::unique_ptr<Window> window(new Window(std::move(impl)));
    if (options.isVsync) {
        // The interval applies to the current context. A driver that refuses adaptive sync (-1) is
        // asked for plain vsync (1); if both are refused, `swapInterval` keeps its 0.
        if (SDL_GL_SetSwapInterval(-1) == 0) {
            window->swapInterval = -1;
        } else if (SDL_GL_SetSwapInterval(1) == 0) {
            window->swapInterval = 1;
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return window;
}

std::uint32_t Window::Id() const { return SDL_GetWindowID(impl->window); }

void Window::Swap() { SDL_GL_SwapWindow(impl->window); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(impl->window, impl->context); }

// On a high-DPI display this can exceed WindowSize: 540x960 points at a scale of 2 are 1080x1920
// pixels.
PixelSize Window::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(impl->window, &size.width, &size.height);
    return size;
}

PixelSize Window::WindowSize() const {
    PixelSize size;
    SDL_GetWindowSize(impl->window, &size.width, &size.height);
    return size;
}

void Window::SetFullscreen(bool isFullscreen) {
    SDL_SetWindowFullscreen(impl->window, isFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// SDL's desktop fullscreen flag contains the plain fullscreen bit, so this one test recognises
// both modes.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl->window, title.c_str()); }

bool Window::IsMinimized() const { return (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_MINIMIZED) != 0; }

std::optional<SafeAreaInset> Window::SafeArea() const { return std::nullopt; }

bool Window::HasFocus() const { return (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool Window::TakeContextRestored() { return false; }

bool Window::IsContextLost() const { return false; }

void Window::SetContextLostAction(std::function<void()>) {}  // a desktop context is never lost

std::string Window::Description() const {
    // glGetString answers for whichever context is current and may return null, which a
    // std::string must not be built from; "?" stands in.
    const auto text = [](GLenum name) {
        const char* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value != nullptr ? value : "?");
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    return "OpenGL " + text(GL_VERSION) + " (" + text(GL_RENDERER) + ") on SDL's '" + (driver != nullptr ? driver : "?") +
           "' video driver";
}

}  // namespace tt
