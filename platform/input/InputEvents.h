// What happened since the last poll besides the pointer: keys, the window's life, quitting.
// Plain data the app reads once a frame.
#pragma once

#include <string>
#include <vector>

namespace tt {

enum class Key {
    Other,   ///< see KeyPress::name
    Escape,  ///< back / pause (also Android's back button)
    F5,      ///< reload the content
    F11,     ///< fullscreen
    M,       ///< mute
    Backspace,
    Return,  ///< also the keypad's Enter
};

/// One change to the text being typed, in the order the keyboard made them.
struct TextEdit {
    enum class Kind {
        Insert,     ///< `text` was typed (UTF-8)
        Backspace,  ///< the last character goes
        Submit,     ///< Return: typing is done
    };
    Kind kind = Kind::Insert;
    std::string text;
};

struct KeyPress {
    Key key = Key::Other;
    std::string name;       ///< the key's name as the keyboard layout calls it ("Space", "A")
    bool isRepeat = false;  ///< auto-repeat of a held key
};

struct InputEvents {
    std::vector<KeyPress> keyPresses;  ///< in the order they came
    std::vector<TextEdit> textEdits;   ///< typing, Backspace and Return, in order
    float wheel = 0.0f;                ///< mouse wheel steps; up (away from the user) is positive
    bool isQuitRequested = false;      ///< window closed, Ctrl+C, or the system ends the app
    bool isFocusLost = false;
    bool isFocusGained = false;
    bool isMinimized = false;  ///< also sent to the background on a phone
    bool isRestored = false;   ///< back from minimised or the background
    bool isResized = false;
    int drawableWidth = 0;  ///< after the last resize, in pixels
    int drawableHeight = 0;

    /// True when `key` went down (not counting auto-repeat) since the last poll.
    bool WasPressed(Key key) const {
        for (const KeyPress& press : keyPresses) {
            if (press.key == key && !press.isRepeat) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace tt
