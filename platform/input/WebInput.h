// The page's event pump (emscripten/html5.h): touches and the mouse on the canvas become the
// one pointer, keys and the tab's visibility become the frame's InputEvents. The browser calls
// back between frames; PollEvents hands over what came since the last poll.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/PointerState.h"
#include "platform/core/Rect.h"
#include "platform/input/InputEvents.h"
#include "platform/input/PointerOwner.h"

namespace tt {

class WebInput {
public:
    /// Listens on the page's canvas ("#canvas"), the window and the document.
    WebInput();
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    /// As SdlInput's: `events` is cleared first, `pointer`'s edges accumulate until its
    /// EndFrame(). The first finger down while the pointer is free holds it; other fingers,
    /// and the mouse events a browser makes up after a touch, are ignored.
    void PollEvents(InputEvents& events, PointerState& pointer);

    /// Text input on or off as a text field takes or gives up the keyboard: a hidden input
    /// element over `fieldRect` (drawable pixels from the bottom-left) takes the focus, which
    /// raises a phone's keyboard, and its typing becomes the frame's text edits.
    void SetTextInput(bool isWanted, std::optional<Rect> fieldRect, int drawableHeight);
    bool IsTextInput() const { return isTextInput; }
    /// The focused field's text as the game holds it: the hidden element is set to it (between
    /// a keyboard's compositions), so that its edits, deletions included, start from there.
    void FollowText(std::string_view text);

    enum class Kind { Down, Move, Up, Key, Wheel, Hidden, Shown };
    /// One browser event as the callbacks keep it: canvas CSS pixels from the top-left.
    struct Raw {
        Kind kind = Kind::Move;
        bool isTouch = false;
        long finger = 0;
        double x = 0.0;
        double y = 0.0;
        std::string keyName;
        bool isRepeat = false;
        double wheel = 0.0;  ///< steps, up positive
    };
    void Push(Raw raw) { queue.push_back(std::move(raw)); }
    /// When the last touch event came (ms on the page's clock): mouse events soon after are made up.
    double lastTouchMs = -1e9;
    bool IsHeldByMouse() const { return owner.IsHeldBy(PointerSource::Mouse); }
    bool isTextInput = false;

private:
    std::vector<Raw> queue;
    PointerOwner owner;
    int drawableWidth = 0;  ///< as last reported: a change is a resize
    int drawableHeight = 0;
};

}  // namespace tt
