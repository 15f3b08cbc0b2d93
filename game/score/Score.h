// The player's progress between launches: the level to play, the shown level number, the
// diamond balance and two cycling counters; diamonds earned during play.
#pragma once

#include <climits>

#include "platform/core/Component.h"

namespace tt {

class Score : public Component {
public:
    static constexpr const char* typeName = "Score";
    const char* TypeName() const override { return typeName; }

    int levelCounter = 0;
    int UILevelCounter = 0;
    int sumDiamondCounter = 0;
    int currentDiamondCounter = 0;
    int prizeMultiplier = 0;
    int levelMaterialCounter = 0;
    int cameraGradientCounter = 0;

    void Start() override;

    /// Counts a won level once per load: advances the counters and stores the diamonds.
    void SetLevelCount();
    void SetTotalDiamondCount();
    void IncrementDiamondCount(int count);
    void IncrementPrizeMultiplier() { prizeMultiplier = prizeMultiplier < INT_MAX ? prizeMultiplier + 1 : prizeMultiplier; }
    bool IsLevelCountUpdated() const { return isLevelCountUpdated; }

private:
    void SetLevelMaterialCounter();
    bool isLevelCountUpdated = false;
};

}  // namespace tt
