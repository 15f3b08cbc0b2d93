// The column of obstacles under a box, as the characters clear it: lookups, the TNT's blast
// and the drop of what stood above. The player and the opponents share these rules.
#pragma once

#include <cstddef>
#include <vector>

#include "game/levels/Box.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vec3.h"

namespace tt {

class Scene;

/// Where the clearing lock's unused target points: a box object never gets there.
inline const Vec3 farPoint{1000.0f, 1000.0f, 1000.0f};

/// How a dropping obstacle's x is kept: the player's rule takes its world x, an opponent's its local x.
enum class DropX { World, Local };

bool ColumnContains(const std::vector<ObjectRef>& column, const SceneObject& object);
/// The entry's index, or the column's size when it is not there.
std::size_t ColumnIndexOf(const std::vector<ObjectRef>& column, const SceneObject& object);

/// Tweens every obstacle from `from` on down by `h` over 0.3 s (x as `x` says, world y - h, local z).
void DropObstacles(Scene& scene, const std::vector<ObjectRef>& column, std::size_t from, float h, DropX x);

/// Tweens the box object down by `h` over 0.3 s; where it will arrive, in world coordinates.
Vec3 SinkBox(Scene& scene, SceneObject& box, float h);

/// What a TNT block takes with it: its height with its neighbours', and the first obstacle
/// above the group (null when none).
struct TntBlast {
    float height = 0.0f;
    const SceneObject* firstAbove = nullptr;
};

/// Destroys the TNT's neighbours by its place in the column (bottom: the one above; top: the
/// one below; inside: both; alone: none). The column keeps its entries until RemoveBlast.
TntBlast TakeTntNeighbours(const std::vector<ObjectRef>& column, const SceneObject& tnt);
/// Takes the TNT, its destroyed neighbours and every entry already gone out of the column,
/// and drops what stood above the group.
void RemoveBlast(Scene& scene, std::vector<ObjectRef>& column, const SceneObject& tnt, const TntBlast& blast, DropX x);

}  // namespace tt
