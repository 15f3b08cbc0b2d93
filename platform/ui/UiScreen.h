// The surface the user interface is laid out on: the drawable's size in pixels and the inset
// that notches and rounded corners take from it.
#pragma once

#include "platform/core/Rect.h"

namespace tt {

/// Pixels at each edge that the interface keeps clear of (a phone's notch, its home bar).
struct SafeAreaInset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

struct UiScreen {
    int width = 0;  ///< pixels
    int height = 0;
    SafeAreaInset safeArea;

    Rect Full() const { return {{0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)}}; }
    Rect Safe() const {
        return {{safeArea.left, safeArea.bottom},
                {static_cast<float>(width) - safeArea.right, static_cast<float>(height) - safeArea.top}};
    }
};

}  // namespace tt
