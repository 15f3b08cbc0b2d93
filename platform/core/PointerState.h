// The one pointer the game reads: touch or mouse, in screen pixels with y growing upwards.
#pragma once

#include "platform/core/Vec3.h"

namespace tt {

struct PointerState {
    bool isPressedThisFrame = false;
    bool isHeld = false;
    bool isReleasedThisFrame = false;
    Vec3 position;  ///< pixels from the bottom-left corner; z is 0

    /// Clears the edge flags; called once a frame has consumed them.
    void EndFrame() {
        isPressedThisFrame = false;
        isReleasedThisFrame = false;
    }
};

}  // namespace tt
