/*
 * Checks a canvas's layout numbers and works out its frame: the height sets one scale for both
 * directions, then the width available at that scale decides the size and the centring.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace tt {

void Canvas::ValidateContent(ContentFaultReport& report) const {
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) {
        report.Fault("referenceResolution", "must be positive in both directions");
    }
    if (!(landscapeHeight >= 0.0f)) {
        report.Fault("landscapeHeight", "must be 0 (the portrait column) or above");
    }
}

void Canvas::OnAttached() { GetScene().Track(*this); }

CanvasFrame Canvas::Frame(const UiScreen& screen) const {
    const Rect safe = screen.Safe();
    CanvasFrame frame;
    const bool isLandscape = landscapeHeight > 0.0f && safe.Width() > safe.Height();
    const float height = isLandscape ? landscapeHeight : referenceResolution.y;
    frame.scale = std::max(safe.Height(), 0.0f) / height;
    // A safe area without height gives scale 0; returning here avoids dividing by it below.
    if (!(frame.scale > 0.0f)) {
        frame.scale = 0.0f;
        return frame;
    }
    const float fullWidth = std::max(safe.Width(), 0.0f) / frame.scale;
    // A portrait safe area of 1500 x 1920 at the default reference: scale 1, width cut to 1080,
    // origin 210 in from its left.
    const float width = isLandscape ? fullWidth : std::min(fullWidth, referenceResolution.x);
    frame.size = {width, height};
    frame.origin = {safe.min.x + (safe.Width() - width * frame.scale) * 0.5f, safe.min.y};
    const Rect full = screen.Full();
    frame.screen = {frame.ToCanvas(full.min), frame.ToCanvas(full.max)};
    return frame;
}

}  // namespace tt
