// A level's settings (kind, camera start, ball template, characters, opponents, background,
// water) and the operations that apply them.
#pragma once

#include <string>
#include <vector>

#include "game/levels/LevelType.h"
#include "game/opponents/AIController.h"
#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"
#include "platform/render/scene/Camera.h"

namespace tt {

class LevelController : public Component {
public:
    static constexpr const char* typeName = "LevelController";
    const char* TypeName() const override { return typeName; }

    LevelType levelType = LevelType::Type_1;
    Vec3 cameraPosition;
    /// Where the camera looks from its follow target (the rig's look-at offset), and its
    /// vertical field of view in degrees: the level's framing. Zero keeps the scene's own.
    Vec3 cameraLook;
    float cameraFieldOfView = 0.0f;
    TemplateRef currentBallPrefab;
    ObjectRef playerCharsParent;
    std::vector<ComponentRef<AIController>> opponents;
    int bgColorIndex = 0;
    bool hasSkybox = false;
    bool hasOceanSound = false;
    bool hasProjectory = false;
    bool hasReached = false;
    int oceanTargetPositionsCount = 0;
    std::vector<Vec3> oceanTargetPositions;
    int oceanrisingTimesCount = 0;
    std::vector<float> oceanrisingTimes;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;

    /// What is wrong with the level's background colour for a palette of `paletteSize` colours
    /// (a plain level's index must name one of them); empty when nothing is.
    std::string BackgroundColourFault(std::size_t paletteSize) const;
    /// Applies the level's settings to the camera, its follow target and the water. A plain
    /// level's background colour must be in `bgColors` (BackgroundColourFault).
    void InitLevelStuffs(const std::vector<ColorRgba>& bgColors, Camera& cam, SceneObject& camFollower, SceneObject* ocean);
    /// Every opponent takes its failure pose, in list order.
    void FailCaseForAllOpponents();
    /// The sound name of the level's music: the sea's where it has the ocean's sound, else its kind's.
    const char* Theme() const;
    /// The water's rise on the level's timetable, once per frame of play.
    void RiseOcean(SceneObject* ocean);

private:
    void ValidateWater(ContentFaultReport& report) const;

    float timer = 0.0f;
    bool isWaterRising = false;
    int oceanTargetCount = 0;
};

}  // namespace tt
