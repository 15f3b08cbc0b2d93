// From window coordinates to the pointer's: drawable pixels from the bottom-left corner.
#pragma once

#include "platform/core/Vec3.h"

namespace tt {

struct SurfaceSize {
    int windowWidth = 0;  ///< points: what mouse events count in
    int windowHeight = 0;
    int drawableWidth = 0;  ///< pixels: what the renderer draws into
    int drawableHeight = 0;
};

/// A mouse position in window points (y down) as pointer pixels (y up): scaled to the
/// drawable, then y = drawable height - 1 - y.
inline Vec3 MouseToPointer(float x, float y, const SurfaceSize& size) {
    const float scaleX =
        size.windowWidth > 0 ? static_cast<float>(size.drawableWidth) / static_cast<float>(size.windowWidth) : 1.0f;
    const float scaleY =
        size.windowHeight > 0 ? static_cast<float>(size.drawableHeight) / static_cast<float>(size.windowHeight) : 1.0f;
    return {x * scaleX, static_cast<float>(size.drawableHeight - 1) - y * scaleY, 0.0f};
}

/// A finger position normalised 0..1 over the window (y down) as pointer pixels (y up): SDL
/// normalises by (size - 1), so 1 is the last pixel.
inline Vec3 FingerToPointer(float x, float y, const SurfaceSize& size) {
    const float lastX = static_cast<float>(size.drawableWidth - 1);
    const float lastY = static_cast<float>(size.drawableHeight - 1);
    return {x * lastX, lastY - y * lastY, 0.0f};
}

}  // namespace tt
