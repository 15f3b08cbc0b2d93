#include "game/levels/LevelCreator.h"

#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"

namespace tt {

void LevelCreator::CreateLevel() {
    const int n = GetEngine().Store().GetInt("LevelCount");
    if (n < 0 || static_cast<std::size_t>(n) > levels.size()) {
        throw std::runtime_error("the stored \"LevelCount\" is " + std::to_string(n) + " but the level list has " +
                                 std::to_string(levels.size()) + " level templates");
    }
    const TemplateRef& level = levels[n == 0 ? 0 : static_cast<std::size_t>(n - 1)];
    createdLevel = ObjectRef(GetScene().Instantiate(level, Vec3::Zero()));
}

}  // namespace tt
