/*
 * Turns the stored level counter into a template and instantiates it. The counter starts at 1 and
 * the list at 0, with 0 standing for a game that plays the first level; IsKnownLevelCount and
 * LevelTemplateIndex both encode this and must change together.
 */
#include "game/levels/LevelCreator.h"

#include <string>

#include "platform/core/Engine.h"

namespace tt {

void LevelCreator::ValidateContent(ContentFaultReport& report) const {
    if (levels.empty()) {
        report.Fault("levels", "the level list needs at least one level template");
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Empty entries are passed over, which also guards the use of `resolved`.
        if (levels[i] && !levels[i].resolved->HasTopComponent("LevelController")) {
            report.Fault("levels/" + std::to_string(i),
                         "the level template \"" + levels[i].name + "\" needs a LevelController on its top object");
        }
    }
}

void LevelCreator::CreateLevel() {
    const int n = GetEngine().Store().GetInt("LevelCount");
    if (!IsKnownLevelCount(n)) {
        // A store from a version with more levels: play on from the first, as a stored 0 does.
        GetEngine().events.Log("The stored \"LevelCount\" " + std::to_string(n) + " is beyond the " +
                               std::to_string(levels.size()) + " levels here; playing the first level.");
    }
    // An unknown count is kept as it is: a stored 12 with 10 levels plays the first template but
    // is still recorded as 12.
    createdLevelNumber = n == 0 ? 1 : n;
    createdLevel = ObjectRef(GetScene().Instantiate(levels[TemplateIndexFor(n)], Vec3::Zero()));
}

bool LevelCreator::IsKnownLevelCount(int levelCount) const {
    return levelCount >= 0 && static_cast<std::size_t>(levelCount) <= levels.size();
}

std::size_t LevelCreator::TemplateIndexFor(int levelCount) const { return LevelTemplateIndex(levelCount, levels.size()); }

std::size_t LevelTemplateIndex(int levelCount, std::size_t levelTotal) {
    // Of 5 levels, count 3 gives index 2, while 0, -1 and 6 give 0. An empty list also gives 0, so
    // the caller needs at least one template.
    return levelCount > 0 && static_cast<std::size_t>(levelCount) <= levelTotal ? static_cast<std::size_t>(levelCount - 1)
                                                                                : 0;
}

}  // namespace tt
