/*
 * Runs once, at start: it reads two stored counters, turns each into an index that is sure to be
 * usable or falls back to 0, and colours the level found in the scene. The gradient goes to the
 * camera manager, the obstacle colours straight into the mesh renderers under the level's object.
 * Nothing is written back to the store, and a scene without a level is left as it is. The content
 * check reports short palettes and empty sets beforehand.
 */
#include "game/presentation/LevelAppearance.h"

#include <functional>

#include "game/levels/LevelController.h"
#include "platform/core/Engine.h"
#include "platform/render/scene/MeshRenderer.h"

namespace tt {

namespace {

/// The counters cycle 0, 2, 4 and 0, 1, 2; a gradient needs colours g and g + 1.
constexpr int gradientPairs = 3;
constexpr int materialSets = 3;

}  // namespace

void LevelAppearance::ValidateContent(ContentFaultReport& report) const {
    if (!cameraManager) {
        report.Fault("cameraManager", "names no CameraManager");
    } else if (cameraManager->colors.size() < 2 * gradientPairs) {
        report.Fault("cameraManager", "its palette needs " + std::to_string(2 * gradientPairs) +
                                          " colours for the three gradients, not " +
                                          std::to_string(cameraManager->colors.size()));
    }
    if (obstacleColorSets.size() != materialSets) {
        report.Fault("obstacleColorSets", "needs " + std::to_string(materialSets) + " colour sets, not " +
                                              std::to_string(obstacleColorSets.size()));
    }
    for (std::size_t i = 0; i < obstacleColorSets.size(); ++i) {
        if (obstacleColorSets[i].colors.empty()) {
            report.Fault("obstacleColorSets/" + std::to_string(i) + "/colors", "needs at least one colour");
        }
    }
}

int LevelAppearance::GradientIndex(int storedCount) const {
    // The last colour can't start a pair, since g + 1 must exist too: with 6 colours the counts 0
    // to 4 stand, while 5 gives 0.
    const int paletteSize = cameraManager ? static_cast<int>(cameraManager->colors.size()) : 0;
    // Compared without adding to the count: a count at the top of int would wrap.
    return storedCount >= 0 && storedCount < paletteSize - 1 ? storedCount : 0;
}

int LevelAppearance::MaterialIndex(int storedCount) const {
    return storedCount >= 0 && storedCount < static_cast<int>(obstacleColorSets.size()) ? storedCount : 0;
}

void LevelAppearance::Start() {
    const LevelController* level = GetScene().FindObjectOfType<LevelController>();
    if (level == nullptr) {
        return;
    }
    const KeyValueStore& store = GetEngine().Store();
    if (level->levelType == LevelType::Type_1 && cameraManager) {
        const int g = GradientIndex(store.GetInt("GradientCount"));
        cameraManager->SetColor(g, g + 1);
    }
    // MaterialIndex gives 0 even when there are no sets, so this test has to come before the
    // lookup.
    if (obstacleColorSets.empty()) {
        return;
    }
    const std::vector<ColorRgba>& colors =
        obstacleColorSets[static_cast<std::size_t>(MaterialIndex(store.GetInt("MaterialCount")))].colors;
    // An empty set would make the remainder in the painting below divide by zero.
    if (colors.empty()) {
        return;
    }
    // TNT keeps its warning red; every other obstacle takes the set's colours in turn.
    std::size_t next = 0;
    // A std::function because the lambda calls itself by name; a parent is painted before its
    // children.
    std::function<void(SceneObject&)> paint = [&](SceneObject& object) {
        if (object.tag == "ObstacleCube") {
            if (MeshRenderer* mesh = object.GetComponent<MeshRenderer>()) {
                // The turn moves on only when a cube is really painted: with 2 colours, successive
                // cubes take 0, 1, 0.
                mesh->color = colors[next++ % colors.size()];
            }
        }
        for (const auto& child : object.Children()) {
            paint(*child);
        }
    };
    paint(level->Object());
}

}  // namespace tt
