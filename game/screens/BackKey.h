// What the back key (Escape on a desktop) closes: the top panel of whatever the player sees.
#pragma once

namespace tt {

class Scene;

/// Closes the topmost of: an open dropdown list, the options screen, the shop (back to play,
/// as its play button does). Whether one was closed; when none was, or the pause screen is
/// shown, the caller decides what back means (the window pauses, or quits from the pause).
bool CloseTopPanel(Scene& scene);

}  // namespace tt
