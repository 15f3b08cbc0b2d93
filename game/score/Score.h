// The player's progress between launches: the level to play, the shown level number, the
// diamond balance and two cycling counters; diamonds earned during play; the short-lived combo
// pop-ups in the scene.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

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
    /// The counter pop-up: child 0 carries its text label.
    TemplateRef comboFeedbackTextPrefab;
    /// The message pop-up: child 0 carries its text label, child 1 its image.
    TemplateRef comboFeedbackTextPrefab_2;

    /// How long a combo pop-up lives, in seconds.
    static constexpr double comboFeedbackLifetime = 0.99;
    /// Height of the counter pop-up above the box's trigger volume.
    static constexpr float comboFeedbackHeight = 2.0f;

    void DescribeFields(FieldVisitor& visitor) override;
    void Start() override;

    /// Counts a won level once per load: advances the counters and stores the diamonds.
    void SetLevelCount();
    void SetTotalDiamondCount();
    void IncrementDiamondCount(int count);
    void IncrementPrizeMultiplier() { prizeMultiplier = prizeMultiplier < INT_MAX ? prizeMultiplier + 1 : prizeMultiplier; }
    bool IsLevelCountUpdated() const { return isLevelCountUpdated; }

    /// Shows "X" and the count at `pos` for 0.99 s.
    void CreateComboFeedback(int count, Vec3 pos) { StartRoutine(LoadComboFeedback(count, pos)); }
    /// Shows a praise text and an emoji picked by the count at (0, 5, pos.z) for 0.99 s.
    void CreateComboFeedback2(const std::vector<std::string>& feedbacks, const std::vector<AssetPath>& emojiSprites,
                              int count, Vec3 pos) {
        StartRoutine(LoadComboFeedback2(feedbacks, emojiSprites, count, Vec3{0.0f, 5.0f, pos.z}));
    }
    /// A collected ball of the player: from a combo of 2 on, "X" and the count over its box;
    /// every third step also a praise message.
    void ShowComboFeedback(int comboCount, Vec3 boxPosition);
    /// The praise text a count picks: counts 1 to 10 take 0 to 9, then they wrap by tens.
    static int FeedbackIndex(int count) { return count - 1 < 10 ? count - 1 : (count - 1) % 10; }

    Routine LoadComboFeedback(int count, Vec3 pos);
    Routine LoadComboFeedback2(std::vector<std::string> feedbacks, std::vector<AssetPath> emojiSprites, int count, Vec3 pos);

private:
    void SetLevelMaterialCounter();
    bool isLevelCountUpdated = false;
};

}  // namespace tt
