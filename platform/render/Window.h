// The game's window and its OpenGL 3.3 core context (SDL inside). High-DPI aware: sizes in
// points are what the window manager sees, drawable pixels are what GL renders to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UiScreen.h"

namespace tt {

struct WindowOptions {
    std::string title = "Tosstide";
    int width = 540;            ///< points
    int height = 960;           ///< points
    bool isFullscreen = false;  ///< desktop-sized, without changing the display mode
    bool isVsync = true;        ///< adaptive vsync where offered, else plain vsync
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

class Window {
public:
    /// Opens the window and makes its GL context current. Null with a one-line `error` when
    /// there is no display (SDL found only its offscreen or dummy driver without being asked
    /// for it through SDL_VIDEODRIVER), or the window or a GL 3.3 core context cannot be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Shows the frame drawn since the last swap.
    void Swap();
    /// Makes this window's GL context the current one (needed only with several windows).
    void MakeCurrent();
    /// Pixels GL draws into: the viewport size.
    PixelSize DrawableSize() const;
    /// Size in points (what mouse coordinates count in).
    PixelSize WindowSize() const;

    void SetFullscreen(bool isFullscreen);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool IsFullscreen() const;
    void SetTitle(const std::string& title);
    bool IsMinimized() const;
    bool HasFocus() const;
    /// True once after the GL context was lost and given back (a phone's browser drops it in
    /// the background): every GL object must be made again. Never on the desktop.
    bool TakeContextRestored();
    /// True from the loss of the GL context until it is given back: nothing can be drawn.
    bool IsContextLost() const;
    /// Called at the loss, while GL calls on the old objects are still harmless no-ops (on the
    /// context that comes back they would belong to nothing): free them there.
    void SetContextLostAction(std::function<void()> action);
    /// The drawable pixels at each edge that a notch, rounded corners or a home bar cover, as
    /// the browser reports them; none where the platform says nothing (a desktop window).
    std::optional<SafeAreaInset> SafeArea() const;

    /// SDL's number for the window, which its events carry (tests push events with it).
    std::uint32_t Id() const;
    /// 0 off, 1 vsync, -1 adaptive: what the driver accepted.
    int SwapInterval() const { return swapInterval; }
    /// "OpenGL <version> (<renderer>)", and the SDL video driver in use.
    std::string Description() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
    int swapInterval = 0;
};

}  // namespace tt
