// A shark for the fixture's water levels: a patrol loop of points, its speeds, and plain
// stand-ins for other characters it may hunt ("Opponent0", "Opponent1", ...).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/hazards/Shark.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"

namespace tt::test {

struct SharkLayout {
    Vec3 position{3.0f, -0.25f, 8.0f};
    std::vector<Vec3> path{{3.0f, 0.0f, 8.0f}, {-3.0f, 0.0f, 8.0f}};
    float movementSpeed = 2.0f;
    float rotationSpeed = 1.0f;
    float attackSpeed = 8.0f;
    bool isOnce = false;
    /// World positions of the stand-ins, listed in the shark's targets in this order.
    std::vector<Vec3> standIns;
};

/// Builds the shark, its path points and the stand-ins into a level (for LevelLayout::buildExtra).
inline std::function<void(Scene&, SceneObject&)> BuildShark(SharkLayout layout) {
    return [layout](Scene& scene, SceneObject& level) {
        SceneObject& sharkObject = scene.CreateObject("Shark", &level);
        sharkObject.localPosition = layout.position;
        Shark& shark = sharkObject.AddComponent<Shark>();
        shark.movementSpeed = layout.movementSpeed;
        shark.rotationSpeed = layout.rotationSpeed;
        shark.attackSpeed = layout.attackSpeed;
        shark.isOnce = layout.isOnce;
        Animator& animator = sharkObject.AddComponent<Animator>();
        animator.parameters = {"isAttacked"};
        shark.animator = ComponentRef<Animator>(&animator);
        SceneObject& path = scene.CreateObject("SharkPath", &level);
        for (std::size_t i = 0; i < layout.path.size(); ++i) {
            SceneObject& point = scene.CreateObject("PathPoint" + std::to_string(i), &path);
            point.localPosition = layout.path[i];
            shark.pathPoints.push_back(ObjectRef(point));
        }
        for (std::size_t i = 0; i < layout.standIns.size(); ++i) {
            SceneObject& standIn = scene.CreateObject("Opponent" + std::to_string(i), &level);
            standIn.localPosition = layout.standIns[i];
            shark.targets.push_back(ObjectRef(standIn));
        }
    };
}

/// A water level with its first box, the timetable and targets given, and this shark.
inline LevelLayout WaterLevel(std::vector<float> times, std::vector<Vec3> targets, SharkLayout shark = {}) {
    LevelLayout layout;
    layout.type = LevelType::Type_2;
    layout.boxes[0].capacity = 5;
    layout.oceanrisingTimes = std::move(times);
    layout.oceanTargetPositions = std::move(targets);
    layout.buildExtra = BuildShark(std::move(shark));
    return layout;
}

}  // namespace tt::test
