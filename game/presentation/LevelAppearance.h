// How a level looks from one win to the next: the stored "GradientCount" picks the background
// gradient of plain levels (palette colours g and g + 1 of the camera manager), and the stored
// "MaterialCount" picks one of the colour sets that the obstacles of every level are painted
// in. Both counters step at each win, so consecutive levels look different.
#pragma once

#include <vector>

#include "game/presentation/CameraManager.h"
#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"

namespace tt {

/// Colours given in turn to the obstacle cubes of a level, in hierarchy order.
struct ObstacleColorSet {
    std::vector<ColorRgba> colors;

    void DescribeFields(FieldVisitor& visitor) { visitor.Field("colors", colors); }
};

class LevelAppearance : public Component {
public:
    static constexpr const char* typeName = "LevelAppearance";
    const char* TypeName() const override { return typeName; }

    ComponentRef<CameraManager> cameraManager;
    std::vector<ObstacleColorSet> obstacleColorSets;

    void DescribeFields(FieldVisitor& visitor) override {
        FieldComponent(visitor, "cameraManager", cameraManager);
        FieldRecords(visitor, "obstacleColorSets", obstacleColorSets);
    }
    void ValidateContent(ContentFaultReport& report) const override;

    /// After the level is created (its object must come after the game manager's): applies the
    /// stored counters' choices to the level in the scene.
    void Start() override;

    /// The palette pair for a stored "GradientCount": its value, or 0 when it names no pair.
    int GradientIndex(int storedCount) const;
    /// The colour set for a stored "MaterialCount": its value, or 0 when it names no set.
    int MaterialIndex(int storedCount) const;
};

}  // namespace tt
