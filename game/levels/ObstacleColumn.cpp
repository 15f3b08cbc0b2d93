/*
 * Finds obstacles in a column and closes the gap when some are cleared. A TNT blast takes two
 * calls in order: TakeTntNeighbours destroys the neighbours and measures the gap while the column
 * still has its old indices, then RemoveBlast shortens the column and lowers the rest by that
 * height.
 */
#include "game/levels/ObstacleColumn.h"

#include "platform/core/Scene.h"

namespace tt {

bool ColumnContains(const std::vector<ObjectRef>& column, const SceneObject& object) {
    return ColumnIndexOf(column, object) < column.size();
}

std::size_t ColumnIndexOf(const std::vector<ObjectRef>& column, const SceneObject& object) {
    for (std::size_t i = 0; i < column.size(); ++i) {
        // Compares identity, not name or value, so entries that resolve to null never match.
        if (column[i].Get() == &object) {
            return i;
        }
    }
    return column.size();
}

void DropObstacles(Scene& scene, const std::vector<ObjectRef>& column, std::size_t from, float h, DropX x) {
    for (std::size_t i = from; i < column.size(); ++i) {
        if (SceneObject* obstacle = column[i].Get()) {
            const Vec3 world = obstacle->Position();
            const float keptX = x == DropX::World ? world.x : obstacle->localPosition.x;
            scene.TweenLocalPosition(*obstacle, {keptX, world.y - h, obstacle->localPosition.z}, 0.3f);
        }
    }
}

Vec3 SinkBox(Scene& scene, SceneObject& box, float h) {
    const Vec3 boxWorld = box.Position();
    const Vec3 target{boxWorld.x, boxWorld.y - h, boxWorld.z};
    scene.TweenLocalPosition(box, target, 0.3f);
    return target;
}

// The TNT must still be in the column, as the index arithmetic has no case for a missing one. In a
// column of four with the TNT at index 1, entries 0 and 2 go and entry 3 becomes firstAbove.
TntBlast TakeTntNeighbours(const std::vector<ObjectRef>& column, const SceneObject& tnt) {
    const std::size_t a = ColumnIndexOf(column, tnt);
    const std::size_t n = column.size();
    std::vector<SceneObject*> taken;
    if (n == 1) {
        // alone: nothing else goes
    } else if (a == 0) {
        taken.push_back(column[1].Get());
    } else if (a == n - 1) {
        taken.push_back(column[a - 1].Get());
    } else {
        taken.push_back(column[a - 1].Get());
        taken.push_back(column[a + 1].Get());
    }
    TntBlast blast;
    blast.height = tnt.localScale.y;
    // A neighbour that is already gone adds no height.
    for (SceneObject* neighbour : taken) {
        if (neighbour != nullptr) {
            blast.height += neighbour->localScale.y;
            neighbour->Destroy();
        }
    }
    // The highest index of the group: the TNT itself when it is alone or on top, otherwise the
    // neighbour above it.
    const std::size_t top = taken.empty() || a == n - 1 ? a : a + 1;
    blast.firstAbove = top + 1 < n ? column[top + 1].Get() : nullptr;
    return blast;
}

void RemoveBlast(Scene& scene, std::vector<ObjectRef>& column, const SceneObject& tnt, const TntBlast& blast, DropX x) {
    // Destroyed objects may still resolve through their reference, so IsDestroyed is tested
    // besides null.
    std::erase_if(column, [&](const ObjectRef& entry) {
        const SceneObject* object = entry.Get();
        return object == nullptr || object == &tnt || object->IsDestroyed();
    });
    if (blast.firstAbove != nullptr) {
        // Erasing shifts the indices, so the first obstacle above is looked up again by identity.
        // If it is no longer in the column, the lookup gives the size and nothing drops.
        DropObstacles(scene, column, ColumnIndexOf(column, *blast.firstAbove), blast.height, x);
    }
}

}  // namespace tt
