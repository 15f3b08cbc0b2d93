// Pictures in the world as the viewer sees them: each sprite's place and height on the screen
// under the frame's camera, as interface items drawn under the interface (the pictures of
// short-lived pop-ups over the race, always facing the viewer).
#pragma once

#include <vector>

#include "platform/render/RenderFrame.h"

namespace tt {

/// Appends an item for every sprite of `frame` in front of the camera, on a `width` x `height`
/// pixel screen, farthest first.
void ProjectWorldSprites(const RenderFrame& frame, int width, int height, std::vector<RenderUiItem>& out);

}  // namespace tt
