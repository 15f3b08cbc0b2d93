/*
 * Fits the reference layout to the safe area by height and expresses the whole screen in the same
 * units.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace tt {

void Canvas::ValidateContent(ContentFaultReport& report) const {
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) {
        report.Fault("referenceResolution", "must be positive in both directions");
    }
}

CanvasFrame Canvas::Frame(const UiScreen& screen) const {
    const Rect safe = screen.Safe();
    CanvasFrame frame;
    frame.scale = std::max(safe.Height(), 0.0f) / referenceResolution.y;
    if (!(frame.scale > 0.0f)) {
        frame.scale = 0.0f;
        return frame;
    }
    // A 1920 x 1080 safe area gives scale 0.5625 and width min(3413, 1080) = 1080, leaving 656.25
    // pixels on either side.
    const float width = std::min(std::max(safe.Width(), 0.0f) / frame.scale, referenceResolution.x);
    frame.size = {width, referenceResolution.y};
    frame.origin = {safe.min.x + (safe.Width() - width * frame.scale) * 0.5f, safe.min.y};
    const Rect full = screen.Full();
    // ToCanvas reads scale and origin, so both must be set by now.
    frame.screen = {frame.ToCanvas(full.min), frame.ToCanvas(full.max)};
    return frame;
}

}  // namespace tt
