// The browser's Window: the page's canvas ("#canvas") and its WebGL 2 context. The canvas's
// backing store follows its CSS size times the device pixel ratio, checked every frame, so
// rotating the phone or the address bar coming and going are seen at once.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/Window.h"

namespace tt {

namespace {

constexpr const char* canvasTarget = "#canvas";

// The page keeps Module.safeAreaCss ([left, top, right, bottom] in CSS pixels, from the CSS
// env(safe-area-inset-*)) up to date; the canvas fills the page, so they are its edges too.
// The page's JavaScript in these macros is not C++, and a formatter would split its
// operators: the layout from here on is kept as written.
// clang-format off
EM_JS(double, SafeAreaCssEdge, (int edge), {
    var edges = Module.safeAreaCss;
    return edges && edges.length == 4 ? edges[edge] : 0;
});

// The page's notice over the blank canvas while the picture is gone.
EM_JS(void, ShowContextLost, (int isLost), {
    if (Module.showContextLost) Module.showContextLost(!!isLost);
});

}  // namespace

struct Window::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool isFullscreen = false;
    bool isContextRestored = false;
    bool isContextLost = false;
    std::function<void()> contextLostAction;

    ~Impl() {
        emscripten_set_webglcontextlost_callback(canvasTarget, nullptr, EM_TRUE, nullptr);
        emscripten_set_webglcontextrestored_callback(canvasTarget, nullptr, EM_TRUE, nullptr);
        if (context > 0) {
            emscripten_webgl_destroy_context(context);
        }
    }

    /// Sizes the backing store to the canvas's CSS size in device pixels.
    void FollowCssSize() const {
        double cssWidth = 0.0;
        double cssHeight = 0.0;
        emscripten_get_element_css_size(canvasTarget, &cssWidth, &cssHeight);
        const double ratio = emscripten_get_device_pixel_ratio();
        const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
        const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
        int current[2] = {0, 0};
        emscripten_get_canvas_element_size(canvasTarget, &current[0], &current[1]);
        if (current[0] != width || current[1] != height) {
            emscripten_set_canvas_element_size(canvasTarget, width, height);
        }
    }
};

Window::Window(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    (void)options;  // the page decides the canvas's size
    auto impl = std::make_unique<Impl>();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    impl->FollowCssSize();
    impl->context = emscripten_webgl_create_context(canvasTarget, &attributes);
    if (impl->context <= 0) {
        if (error != nullptr) {
            *error = "this browser offers no WebGL 2";
        }
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);
    // Kept from the default action, a lost context can be given back; the loop then makes
    // every GL object again.
    emscripten_set_webglcontextlost_callback(canvasTarget, impl.get(), EM_TRUE, [](int, const void*, void* data) -> EM_BOOL {
        auto& impl = *static_cast<Impl*>(data);
        impl.isContextLost = true;
        if (impl.contextLostAction) {
            impl.contextLostAction();
        }
        ShowContextLost(1);
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback(canvasTarget, impl.get(), EM_TRUE, [](int, const void*, void* data) -> EM_BOOL {
        auto& impl = *static_cast<Impl*>(data);
        impl.isContextLost = false;
        impl.isContextRestored = true;
        ShowContextLost(0);
        return EM_TRUE;
    });
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

std::uint32_t Window::Id() const { return 1; }

void Window::Swap() {
    // The browser shows the frame when the main loop's callback returns; the backing store
    // is resized for the next one.
    impl->FollowCssSize();
}

void Window::MakeCurrent() { emscripten_webgl_make_context_current(impl->context); }

PixelSize Window::DrawableSize() const {
    PixelSize size;
    emscripten_get_canvas_element_size(canvasTarget, &size.width, &size.height);
    return size;
}

PixelSize Window::WindowSize() const {
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size(canvasTarget, &width, &height);
    return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

void Window::SetFullscreen(bool isFullscreen) {
    if (isFullscreen) {
        impl->isFullscreen = emscripten_request_fullscreen(canvasTarget, EM_FALSE) == EMSCRIPTEN_RESULT_SUCCESS;
    } else {
        emscripten_exit_fullscreen();
        impl->isFullscreen = false;
    }
}

bool Window::IsFullscreen() const { return impl->isFullscreen; }

void Window::SetTitle(const std::string& title) { emscripten_set_window_title(title.c_str()); }

bool Window::IsMinimized() const {
    EmscriptenVisibilityChangeEvent status;
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}

bool Window::HasFocus() const { return true; }

std::optional<SafeAreaInset> Window::SafeArea() const {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(canvasTarget, &cssWidth, &cssHeight);
    const PixelSize drawable = DrawableSize();
    if (cssWidth <= 0.0 || cssHeight <= 0.0) {
        return SafeAreaInset{};
    }
    const double toX = drawable.width / cssWidth;
    const double toY = drawable.height / cssHeight;
    return SafeAreaInset{static_cast<float>(SafeAreaCssEdge(0) * toX), static_cast<float>(SafeAreaCssEdge(2) * toX),
                         static_cast<float>(SafeAreaCssEdge(1) * toY), static_cast<float>(SafeAreaCssEdge(3) * toY)};
}

bool Window::TakeContextRestored() { return std::exchange(impl->isContextRestored, false); }

bool Window::IsContextLost() const { return impl->isContextLost; }

void Window::SetContextLostAction(std::function<void()> action) { impl->contextLostAction = std::move(action); }

std::string Window::Description() const {
    const auto text = [](GLenum name) {
        const char* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value != nullptr ? value : "?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ") in the browser";
}

}  // namespace tt
// clang-format on
