// The layout pass: every canvas of a scene is fitted to the screen and every rect transform
// below it gets its rectangle from its parent's (the nearest object above with one, or the
// canvas). Hidden widgets are laid out too, so their places are known before they show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ui/Canvas.h"

namespace tt {

class RectTransform;
class Scene;
class SceneObject;

struct LaidOutCanvas {
    Canvas* canvas = nullptr;
    CanvasFrame frame;
};

/// What a layout pass visits, found by one walk of a scene: each canvas and the rect
/// transforms below it in hierarchy order, each with the nearest one above it. Kept by whoever
/// lays out every frame, and found again only when the scene's structure has changed.
struct LayoutPlan {
    struct Node {
        RectTransform* transform;
        int above;  // index into nodes, or -1 for the canvas's bounds
    };
    struct Top {
        Canvas* canvas;
        RectTransform* transform;
        std::size_t firstNode;
        std::size_t endNode;
    };
    std::uint64_t stamp = 0;  // the scene structure the plan was found in (0: none)
    std::vector<Top> tops;
    std::vector<Node> nodes;
    /// Changes whenever a pass lays something out elsewhere than the pass before (a rectangle,
    /// a canvas's frame) or the plan was found again, and never repeats: a key for what is
    /// found from the laid-out interface.
    std::uint64_t layoutNumber = 0;
    std::uint64_t laidOutStamp = 0;   // the plan the last pass laid out
    std::vector<CanvasFrame> frames;  // each top's frame in the last pass
};

/// Lays out every canvas of `scene` (a canvas inside another's tree is laid out with it) and
/// returns them in hierarchy order, which is also their drawing order.
std::vector<LaidOutCanvas> LayOutCanvases(const Scene& scene, const UiScreen& screen);
/// The same, with the walk of the scene kept in `plan` from one pass to the next.
std::vector<LaidOutCanvas> LayOutCanvases(const Scene& scene, const UiScreen& screen, LayoutPlan& plan);

/// The laid-out canvas whose tree holds `object`, or null.
const LaidOutCanvas* CanvasOf(const std::vector<LaidOutCanvas>& canvases, const SceneObject& object);

}  // namespace tt
