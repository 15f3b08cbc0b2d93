#include "platform/input/WebInput.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>

#include "platform/input/PointerMapping.h"

namespace tt {

namespace {

constexpr const char* canvasTarget = "#canvas";
// Browsers send their compatibility mouse events within a few hundred milliseconds of the touch.
constexpr double syntheticMouseMs = 800.0;

// Takes the browser's key names, where Shift or Caps Lock turns "m" into "M". A name that ends as
// Other is still queued, but OnKey leaves its default action to the browser.
Key KeyOf(const std::string& name) {
    if (name == "Escape" || name == "GoBack" || name == "BrowserBack") {
        return Key::Escape;
    }
    if (name == "F11") {
        return Key::F11;
    }
    if (name == "m" || name == "M") {
        return Key::M;
    }
    if (name == "Backspace") {
        return Key::Backspace;
    }
    if (name == "Enter") {
        return Key::Return;
    }
    return Key::Other;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& input = *static_cast<WebInput*>(data);
    // Renewed by every touch event, the lifting of a finger included, so OnMouse counts from the
    // latest one. After a touch at 5000 ms, a mouse event at 5300 is swallowed and one at 5900
    // gets through.
    input.lastTouchMs = emscripten_get_now();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that are merely still down; queuing those would repeat their
        // old events.
        if (!touch.isChanged) {
            continue;
        }
        WebInput::Raw raw;
        raw.isTouch = true;
        raw.finger = touch.identifier;
        raw.x = static_cast<double>(touch.targetX);
        raw.y = static_cast<double>(touch.targetY);
        // A cancelled touch ends here as Up too, so a finger the browser takes away still releases
        // the pointer.
        raw.kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::Kind::Down
                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::Kind::Move
                                                        : WebInput::Kind::Up;
        input.Push(raw);
    }
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& input = *static_cast<WebInput*>(data);
    if (emscripten_get_now() - input.lastTouchMs < syntheticMouseMs) {
        return EM_TRUE;
    }
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event->button != 0) {
        return EM_FALSE;
    }
    WebInput::Raw raw;
    raw.x = static_cast<double>(event->targetX);
    raw.y = static_cast<double>(event->targetY);
    raw.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN  ? WebInput::Kind::Down
               : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebInput::Kind::Up
                                                  : WebInput::Kind::Move;
    if (raw.kind == WebInput::Kind::Move && !input.IsHeldByMouse()) {
        return EM_FALSE;  // hovering means nothing to a touch game
    }
    input.Push(raw);
    return raw.kind == WebInput::Kind::Down ? EM_TRUE : EM_FALSE;
}

// Every key is queued, known or not; the result only decides whether the browser acts on it as
// well. With text input off, a known key such as Backspace is kept from the browser.
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    WebInput::Raw raw;
    raw.kind = WebInput::Kind::Key;
    raw.keyName = event->key;
    raw.isRepeat = event->repeat != 0;
    auto& input = *static_cast<WebInput*>(data);
    input.Push(raw);
    // While a field has the keyboard the keys are its typing: the browser must see them.
    return !input.isTextInput && KeyOf(raw.keyName) != Key::Other ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* data) {
    WebInput::Raw raw;
    raw.kind = WebInput::Kind::Wheel;
    // DOM_DELTA_LINE counts lines, DOM_DELTA_PIXEL pixels: about 100 pixels or 3 lines a notch.
    const double notch = event->deltaMode == DOM_DELTA_LINE ? 3.0 : event->deltaMode == DOM_DELTA_PAGE ? 1.0 : 100.0;
    // The browser counts downward scrolling as positive, hence the sign: a deltaY of 200 pixels
    // gives -2 steps, and -3 lines give +1.
    raw.wheel = -event->deltaY / notch;
    static_cast<WebInput*>(data)->Push(raw);
    return EM_TRUE;
}

// The hidden field that holds the keyboard. It holds the game's text, and every change to its
// value (keys, a keyboard's compositions, autocorrect, deletions without key events) goes to
// Module.textEdits as [kind, text] pairs: the characters after the part that stayed are taken
// back and the new ones typed. The game's InputField only appends and takes from the end.
// The page's JavaScript in these macros is not C++, and a formatter would split its
// operators: the layout from here on is kept as written.
// clang-format off
EM_JS(void, ShowTextField, (double left, double top, double width, double height), {
    let field = Module.textField;
    if (!field) {
        field = document.createElement('input');
        field.type = 'text';
        field.autocomplete = 'off';
        field.setAttribute('autocapitalize', 'off');
        field.setAttribute('aria-hidden', 'true');
        // 16px: below it iOS zooms the page in on focus.
        field.style.cssText = 'position:fixed;opacity:0;border:0;padding:0;margin:0;font-size:16px;z-index:-1;';
        Module.textEdits = [];
        Module.textFieldValue = "";
        Module.isComposing = false;
        field.addEventListener('compositionstart', () => { Module.isComposing = true; });
        field.addEventListener('compositionend', () => { Module.isComposing = false; });
        field.addEventListener('input', () => {
            const was = Array.from(Module.textFieldValue);
            const now = Array.from(field.value);
            let kept = 0;
            while (kept < was.length && kept < now.length && was[kept] === now[kept]) kept++;
            for (let i = kept; i < was.length; i++) Module.textEdits.push(['backspace', ""]);
            if (kept < now.length) Module.textEdits.push(['insert', now.slice(kept).join("")]);
            Module.textFieldValue = field.value;
        });
        field.addEventListener('beforeinput', (e) => {
            if (e.inputType === 'insertLineBreak') { e.preventDefault(); Module.textEdits.push(['submit', ""]); }
        });
        field.addEventListener('keydown', (e) => {
            if (e.key === 'Enter' && !e.repeat && !e.isComposing) { e.preventDefault(); Module.textEdits.push(['submit', ""]); }
        });
        document.body.appendChild(field);
        Module.textField = field;
    }
    field.style.left = left + 'px';
    field.style.top = top + 'px';
    field.style.width = Math.max(1, width) + 'px';
    field.style.height = Math.max(1, height) + 'px';
    if (document.activeElement !== field) field.focus({preventScroll : true});
});

// The game's text may differ from the field's (a character limit, a name set by the game):
// the field takes it, but never in the middle of a composition.
EM_JS(void, FollowTextField, (const char* text), {
    const field = Module.textField;
    if (!field || Module.isComposing) return;
    const value = UTF8ToString(text);
    if (value !== Module.textFieldValue || field.value !== value) {
        field.value = value;
        Module.textFieldValue = value;
    }
});

// Only the focus is given up; the element and its listeners stay for the next ShowTextField.
EM_JS(void, HideTextField, (), {
    if (Module.textField) Module.textField.blur();
});

// First half of a two-step handover: it empties the list, keeps the JSON for TextEditsCopy and
// returns the bytes needed with the terminating zero. No edits give "[]" and 3. It must run before
// TextEditsCopy, which would otherwise copy an earlier text or none.
EM_JS(int, TextEditsLength, (), {
    Module.textEditsText = JSON.stringify(Module.textEdits || []);
    Module.textEdits = [];
    return lengthBytesUTF8(Module.textEditsText) + 1;
});
EM_JS(void, TextEditsCopy, (char* buffer, int size), { stringToUTF8(Module.textEditsText, buffer, size); });

void TakeTextEdits(std::vector<TextEdit>& edits) {
    std::string text(static_cast<std::size_t>(TextEditsLength()), '\0');
    TextEditsCopy(text.data(), static_cast<int>(text.size()));
    // Cuts off the terminating zero, which the parser would reject. JSON escapes control
    // characters, so the first zero found is the terminator.
    text.resize(text.find('\0'));
    // With exceptions off, malformed text yields a value that is no array, and the poll goes on
    // without edits.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        return;
    }
    for (const nlohmann::json& edit : list) {
        if (!edit.is_array() || edit.size() != 2 || !edit[0].is_string() || !edit[1].is_string()) {
            continue;
        }
        const std::string kind = edit[0].get<std::string>();
        if (kind == "insert") {
            edits.push_back({TextEdit::Kind::Insert, edit[1].get<std::string>()});
        } else if (kind == "backspace") {
            edits.push_back({TextEdit::Kind::Backspace, {}});
        } else if (kind == "submit") {
            edits.push_back({TextEdit::Kind::Submit, {}});
        }
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    WebInput::Raw raw;
    raw.kind = event->hidden ? WebInput::Kind::Hidden : WebInput::Kind::Shown;
    static_cast<WebInput*>(data)->Push(raw);
    return EM_FALSE;
}

bool FindSurface(SurfaceSize& size) {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    if (emscripten_get_element_css_size(canvasTarget, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        emscripten_get_canvas_element_size(canvasTarget, &size.drawableWidth, &size.drawableHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS) {
        return false;
    }
    // CSS sizes can be fractional and are rounded to the nearest whole: 392.7 becomes 393. With a
    // 400 pixel wide CSS box and a 1200 pixel wide canvas, a touch at x = 100 lands on drawable
    // pixel 300.
    size.windowWidth = static_cast<int>(cssWidth + 0.5);
    size.windowHeight = static_cast<int>(cssHeight + 0.5);
    return size.drawableWidth > 0 && size.drawableHeight > 0;
}

// Hands every event this input hears to `input`, or with null, stops hearing them.
void Listen(WebInput* input) {
    const bool on = input != nullptr;
    emscripten_set_touchstart_callback(canvasTarget, input, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(canvasTarget, input, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchend_callback(canvasTarget, input, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(canvasTarget, input, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_mousedown_callback(canvasTarget, input, EM_TRUE, on ? OnMouse : nullptr);
    // Moves and the release are heard on the whole page, so a drag may leave the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, input, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, input, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_TRUE, on ? OnKey : nullptr);
    emscripten_set_wheel_callback(canvasTarget, input, EM_TRUE, on ? OnWheel : nullptr);
    emscripten_set_visibilitychange_callback(input, EM_TRUE, on ? OnVisibility : nullptr);
}

}  // namespace

// The callbacks keep this bare address, so the object must stay where it is while listening; the
// destructor unhooks them before it goes.
WebInput::WebInput() { Listen(this); }

WebInput::~WebInput() { Listen(nullptr); }

// Each wanted call places the field anew, so it follows a moving text field; without a rectangle
// or a surface it is one pixel at the top left. For a 2400 pixel high canvas shown 800 CSS pixels
// high, a field with its upper edge at 600 gets top = (2400 - 600) / 3 = 600.
void WebInput::SetTextInput(bool isWanted, std::optional<Rect> fieldRect, int drawableHeight) {
    if (isWanted) {
        SurfaceSize size;
        double left = 0.0, top = 0.0, width = 1.0, height = 1.0;
        if (fieldRect && FindSurface(size)) {
            // Drawable pixels from the bottom to the page's CSS pixels from the top.
            const double toCssX = static_cast<double>(size.windowWidth) / size.drawableWidth;
            const double toCssY = static_cast<double>(size.windowHeight) / size.drawableHeight;
            left = fieldRect->min.x * toCssX;
            top = (drawableHeight - fieldRect->max.y) * toCssY;
            width = fieldRect->Width() * toCssX;
            height = fieldRect->Height() * toCssY;
        }
        ShowTextField(left, top, width, height);
    } else if (isTextInput) {
        HideTextField();
    }
    isTextInput = isWanted;
}

void WebInput::FollowText(std::string_view text) {
    if (isTextInput) {
        const std::string copy(text);
        FollowTextField(copy.c_str());
    }
}

void WebInput::PollEvents(InputEvents& events, PointerState& pointer) {
    events = InputEvents{};
    SurfaceSize size;
    const bool hasSurface = FindSurface(size);
    // The window follows the canvas's CSS size (a turned phone, the address bar); the layout
    // and the taps on it must follow too.
    if (hasSurface && (size.drawableWidth != drawableWidth || size.drawableHeight != drawableHeight)) {
        drawableWidth = size.drawableWidth;
        drawableHeight = size.drawableHeight;
        events.isResized = true;
        events.drawableWidth = drawableWidth;
        events.drawableHeight = drawableHeight;
    }
    for (const Raw& raw : queue) {
        switch (raw.kind) {
            case Kind::Down:
            case Kind::Move:
            case Kind::Up: {
                const auto phase = raw.kind == Kind::Down ? PointerPhase::Down
                                   : raw.kind == Kind::Up ? PointerPhase::Up
                                                          : PointerPhase::Move;
                const Vec3 position = MouseToPointer(static_cast<float>(raw.x), static_cast<float>(raw.y), size);
                owner.Apply(phase, raw.isTouch ? PointerSource::Finger : PointerSource::Mouse, {0, raw.finger},
                            hasSurface ? &position : nullptr, pointer);
                break;
            }
            case Kind::Key:
                events.keyPresses.push_back({KeyOf(raw.keyName), raw.keyName, raw.isRepeat});
                break;
            case Kind::Wheel:
                events.wheel += static_cast<float>(raw.wheel);
                break;
            case Kind::Hidden:
                events.isMinimized = true;
                break;
            case Kind::Shown:
                events.isRestored = true;
                break;
        }
    }
    queue.clear();
    if (isTextInput) {
        TakeTextEdits(events.textEdits);
    }
}

}  // namespace tt
// clang-format on
