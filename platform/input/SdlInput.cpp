/*
 * Drains SDL's event queue into one InputEvents value and one pointer. Mouse and finger events are
 * first stripped of the duplicates SDL makes up, then mapped from window to drawable coordinates
 * and offered to the PointerOwner, which decides whether they may touch the pointer. Keys, typing,
 * wheel and window events go straight into InputEvents. The last window id seen is kept between
 * polls, because the coordinate mapping needs a window even when an event names none. Text input
 * is switched separately, and that switch decides whether Backspace and Return also count as
 * edits.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include "platform/input/PointerMapping.h"

namespace tt {

namespace {

/// The window an event belongs to, else the one with the mouse or keyboard; null if none.
SDL_Window* FindWindow(std::uint32_t windowId) {
    // Id 0 names no window, and SDL returns null for an id whose window is gone; both cases fall
    // through to the focused window.
    if (SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr) {
        return window;
    }
    if (SDL_Window* window = SDL_GetMouseFocus()) {
        return window;
    }
    return SDL_GetKeyboardFocus();
}

// False when there is no window or its drawable has no area; `size` must then not be used for
// mapping.
bool FindSurface(std::uint32_t windowId, SurfaceSize& size) {
    SDL_Window* window = FindWindow(windowId);
    if (window == nullptr) {
        return false;
    }
    // Both sizes are needed because mouse events count in window units: with a window 800 wide and
    // a drawable 1600 wide, a mouse x of 100 becomes pixel 200.
    SDL_GetWindowSize(window, &size.windowWidth, &size.windowHeight);
    SDL_GL_GetDrawableSize(window, &size.drawableWidth, &size.drawableHeight);
    return size.drawableWidth > 0 && size.drawableHeight > 0;
}

// Works on keycodes, not scancodes, so M is the key that the current layout calls M, wherever it
// sits.
Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_F5:
            return Key::F5;
        case SDLK_F11:
            return Key::F11;
        case SDLK_m:
            return Key::M;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        default:
            return Key::Other;
    }
}

}  // namespace

SdlInput::SdlInput() : isStarted(SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    // SDL starts with text input on where there is no on-screen keyboard: only a focused text
    // field turns it on, so a key press is not also typed.
    SDL_StopTextInput();
}

SdlInput::~SdlInput() {
    // SDL counts the starts of each subsystem, so only a start that succeeded may be paired with a
    // quit; an extra one would take away a start made elsewhere.
    if (isStarted) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

void SdlInput::SetTextInput(bool isWanted, std::optional<Rect> fieldRect, int drawableHeight) {
    // Runs before the early return below, so a field that moves while typing is on still updates
    // its rectangle. With a drawable height of 1000, a field whose max.y is 300 gets a top edge of
    // 700.
    if (isWanted && fieldRect) {
        // SDL wants the rectangle in window coordinates from the top; ours are drawable pixels
        // from the bottom (the same on every screen without high-DPI scaling).
        SDL_Rect rect{static_cast<int>(fieldRect->min.x), drawableHeight - static_cast<int>(fieldRect->max.y),
                      static_cast<int>(fieldRect->Width()), static_cast<int>(fieldRect->Height())};
        SDL_SetTextInputRect(&rect);
    }
    if (isWanted == isTextInput) {
        return;
    }
    isTextInput = isWanted;
    // On a phone this raises the on-screen keyboard, and lowers it again.
    if (isWanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlInput::PollEvents(InputEvents& events, PointerState& pointer) {
    // Only the events start afresh; the pointer keeps its state, since a hold can last over many
    // polls.
    events = InputEvents{};
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const SDL_MouseButtonEvent& e = event.button;
                // A touch also arrives as a finger event, so its made-up mouse twin is dropped
                // here. Buttons other than the left never reach the pointer.
                if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) {
                    break;
                }
                const auto phase = event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
                lastWindowId = e.windowID != 0 ? e.windowID : lastWindowId;
                SurfaceSize size;
                const bool hasSurface = FindSurface(lastWindowId, size);
                const Vec3 position = MouseToPointer(static_cast<float>(e.x), static_cast<float>(e.y), size);
                // Without a surface the position is passed as null, but the press or release still
                // counts; otherwise a lost release would leave the pointer held.
                owner.Apply(phase, PointerSource::Mouse, {}, hasSurface ? &position : nullptr, pointer);
                break;
            }
            case SDL_MOUSEMOTION: {
                const SDL_MouseMotionEvent& e = event.motion;
                if (e.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                lastWindowId = e.windowID != 0 ? e.windowID : lastWindowId;
                SurfaceSize size;
                const bool hasSurface = FindSurface(lastWindowId, size);
                const Vec3 position = MouseToPointer(static_cast<float>(e.x), static_cast<float>(e.y), size);
                owner.Apply(PointerPhase::Move, PointerSource::Mouse, {}, hasSurface ? &position : nullptr, pointer);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const SDL_TouchFingerEvent& e = event.tfinger;
                // The reverse of the mouse check: a touch made up from the mouse has already been
                // handled as a mouse event.
                if (e.touchId == SDL_MOUSE_TOUCHID) {
                    break;
                }
                const auto phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
                lastWindowId = e.windowID != 0 ? e.windowID : lastWindowId;
                SurfaceSize size;
                const bool hasSurface = FindSurface(lastWindowId, size);
                // Finger positions are fractions of the window, so only the drawable size matters:
                // x = 1 on a drawable 1080 wide gives pixel 1079.
                const Vec3 position = FingerToPointer(e.x, e.y, size);
                // Device and finger id together identify the holder, so a second finger's motion
                // or release leaves the pointer alone.
                owner.Apply(phase, PointerSource::Finger, {e.touchId, e.fingerId}, hasSurface ? &position : nullptr,
                            pointer);
                break;
            }
            case SDL_KEYDOWN: {
                const SDL_Keycode code = event.key.keysym.sym;
                const Key key = KeyOf(code);
                // Recorded whether or not a text field is active, so a key typed into a field
                // shows up here as well as in the text edits.
                events.keyPresses.push_back({key, SDL_GetKeyName(code), event.key.repeat != 0});
                // Editing keys reach the text only while a field has the keyboard; a held
                // Backspace repeats, as it does everywhere.
                if (SDL_IsTextInputActive() == SDL_TRUE && key == Key::Backspace) {
                    events.textEdits.push_back({TextEdit::Kind::Backspace, {}});
                } else if (SDL_IsTextInputActive() == SDL_TRUE && key == Key::Return && event.key.repeat == 0) {
                    events.textEdits.push_back({TextEdit::Kind::Submit, {}});
                }
                break;
            }
            case SDL_TEXTINPUT:
                // Carries the finished UTF-8 text, which may be more than one character when an
                // input method commits a word.
                events.textEdits.push_back({TextEdit::Kind::Insert, event.text.text});
                break;
            case SDL_MOUSEWHEEL: {
                const float steps = event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
                // A flipped wheel reports the opposite sign, so -1 becomes +1 here. Steps add up,
                // as several wheel events can arrive in one poll.
                events.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
                break;
            }
            case SDL_WINDOWEVENT:
                lastWindowId = event.window.windowID != 0 ? event.window.windowID : lastWindowId;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        events.isFocusGained = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        events.isFocusLost = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        events.isMinimized = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        events.isRestored = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        events.isResized = true;
                        // Asks the window for its size because the event's own numbers are in
                        // window units, not pixels. After several resizes in one poll the last
                        // successful lookup stands.
                        if (SurfaceSize size; FindSurface(lastWindowId, size)) {
                            events.drawableWidth = size.drawableWidth;
                            events.drawableHeight = size.drawableHeight;
                        }
                        break;
                    // Closing the last window makes SDL send SDL_QUIT too; both set the same flag,
                    // so the request is still a single one.
                    case SDL_WINDOWEVENT_CLOSE:
                        events.isQuitRequested = true;
                        break;
                    default:
                        break;
                }
                break;
            // A phone app going to the background shares the flag of a minimised window, so the
            // reader has one case to handle.
            case SDL_APP_DIDENTERBACKGROUND:
                events.isMinimized = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                events.isRestored = true;
                break;
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                events.isQuitRequested = true;
                break;
            default:
                break;
        }
    }
}

}  // namespace tt
