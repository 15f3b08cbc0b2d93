// Turns what a scene holds into the RenderFrame the renderer draws: every active MeshRenderer
// at its world placement (water surfaces apart), the first active Camera, LineRenderers,
// TextLabels in the world and on screen, ParticleEffects, the bursts of EffectPools, the
// poses of FigurePose figures and the swell of ScalePops. It reads only platform components,
// so whatever content attaches them shows up.
#pragma once

#include "platform/render/RenderFrame.h"

namespace tt {

class Scene;

struct SceneViewOptions {
    float aspect = 540.0f / 960.0f;  ///< drawable width / height, for labels laid out on screen
    /// Distance in front of the camera at which on-screen labels are placed.
    float screenLabelDistance = 1.0f;
};

/// Fills `frame` from the active, not destroyed objects of `scene`; `frame`'s lists are
/// cleared first (their storage is kept, to spare allocations from frame to frame). Without an
/// active Camera the frame keeps RenderCamera's defaults.
void BuildSceneFrame(const Scene& scene, const SceneViewOptions& options, RenderFrame& frame);

}  // namespace tt
