// The SDL event pump: turns the events queued since the last poll into the one pointer
// (left mouse button or the first finger down) and the frame's InputEvents.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/input/InputEvents.h"
#include "platform/core/PointerState.h"
#include "platform/core/Rect.h"
#include "platform/input/PointerOwner.h"

namespace tt {

class SdlInput {
public:
    /// Starts SDL's event system (shared with the window's video system).
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Drains SDL's queue. `events` is cleared first; `pointer`'s edges accumulate until its
    /// EndFrame(), so a press and a release within one frame both show. Mouse events that SDL
    /// makes up from touches, and touches it makes up from the mouse, are ignored, as is every
    /// finger but the one that went down first while the pointer was free.
    void PollEvents(InputEvents& events, PointerState& pointer);

    /// Text input on or off as a text field takes or gives up the keyboard (a phone raises its
    /// keyboard for it, clear of `fieldRect`: drawable pixels from the bottom-left).
    void SetTextInput(bool isWanted, std::optional<Rect> fieldRect, int drawableHeight);
    bool IsTextInput() const { return isTextInput; }
    /// SDL's text input sends what is typed, whatever the field holds.
    void FollowText(std::string_view) {}

private:
    PointerOwner owner;
    std::uint32_t lastWindowId = 0;  // for events that name no window
    bool isStarted = false;
    bool isTextInput = false;
};

}  // namespace tt
