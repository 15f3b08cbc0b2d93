// Turns a scene's canvases into the interface part of a RenderFrame: images and labels in
// hierarchy order, pressed buttons a little smaller and darker, the caret of the focused text
// field, and an open dropdown's list over everything else of its canvas.
#pragma once

#include "platform/render/RenderFrame.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiScreen.h"

namespace tt {

class Scene;

/// Lays out the canvases of `scene` on `screen` and replaces `frame.ui` with what they show.
void BuildUiFrame(const Scene& scene, const UiScreen& screen, RenderFrame& frame);
/// The same, with the layout's walk of the scene kept in `plan` from one frame to the next.
void BuildUiFrame(const Scene& scene, const UiScreen& screen, RenderFrame& frame, LayoutPlan& plan);

}  // namespace tt
