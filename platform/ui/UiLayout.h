// The layout pass: every canvas of a scene is fitted to the screen and every rect transform
// below it gets its rectangle from its parent's (the nearest object above with one, or the
// canvas). Hidden widgets are laid out too, so their places are known before they show.
#pragma once

#include <vector>

#include "platform/ui/Canvas.h"

namespace tt {

class Scene;
class SceneObject;

struct LaidOutCanvas {
    Canvas* canvas = nullptr;
    CanvasFrame frame;
};

/// Lays out every canvas of `scene` (a canvas inside another's tree is laid out with it) and
/// returns them in hierarchy order, which is also their drawing order.
std::vector<LaidOutCanvas> LayOutCanvases(const Scene& scene, const UiScreen& screen);

/// The laid-out canvas whose tree holds `object`, or null.
const LaidOutCanvas* CanvasOf(const std::vector<LaidOutCanvas>& canvases, const SceneObject& object);

}  // namespace tt
