/*
 * Keeps the keys of a two-colour gradient and passes them to the scene's gradient background on
 * each SetColor call, after a content check that the palette is not empty.
 */
#include "game/presentation/CameraManager.h"

#include <cassert>

#include "platform/core/Scene.h"
#include "platform/render/scene/GradientBackground.h"

namespace tt {

void CameraManager::ValidateContent(ContentFaultReport& report) const {
    if (colors.empty()) {
        report.Fault("colors", "the gradient palette needs at least one colour");
    }
}

void CameraManager::SetColor(int index1, int index2) {
    assert(index1 >= 0 && index2 >= 0 && static_cast<std::size_t>(index1) < colors.size() &&
           static_cast<std::size_t>(index2) < colors.size());
    // The keys are stored before the background is looked up, so ColorKeys and AlphaKeys report
    // the latest choice even in a scene that has no background.
    colorKey = {GradientColorKey{colors[static_cast<std::size_t>(index1)], 0.0f},
                GradientColorKey{colors[static_cast<std::size_t>(index2)], 1.0f}};
    alphaKey = {GradientAlphaKey{1.0f, 0.0f}, GradientAlphaKey{0.0f, 1.0f}};
    if (GradientBackground* background = GetScene().FindObjectOfType<GradientBackground>()) {
        background->SetKeys({colorKey.begin(), colorKey.end()}, {alphaKey.begin(), alphaKey.end()});
    }
}

}  // namespace tt
