/*
 * Loads the stored progress at start-up, gathers diamonds and a prize multiplier in memory during
 * play, and writes the new progress when a win is counted. The multiplier must therefore be raised
 * before the balance is stored. The combo pop-ups are independent of this: ShowComboFeedback
 * starts routines that each create an object, fill in its children, wait and destroy it.
 */
#include "game/score/Score.h"

#include "game/levels/GameManager.h"
#include "game/levels/LevelCreator.h"
#include "game/score/Saturating.h"
#include "game/screens/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/render/scene/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"

namespace tt {

void Score::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("comboFeedbackTextPrefab", comboFeedbackTextPrefab);
    visitor.Field("comboFeedbackTextPrefab_2", comboFeedbackTextPrefab_2);
}

void Score::Start() {
    KeyValueStore& store = GetEngine().Store();
    // The multiplier starts at 1 so that a win without any increment still pays the collected
    // diamonds once.
    prizeMultiplier = 1;
    sumDiamondCounter = store.GetInt("DiamondCount");
    levelMaterialCounter = store.GetInt("MaterialCount");
    cameraGradientCounter = store.GetInt("GradientCount");
    levelCounter = store.GetInt("LevelCount");
    // A 0 is read as level 1. SetLevelCount stores 0 after the last level, so this is also where
    // the cycle of levels restarts.
    if (levelCounter == 0) {
        levelCounter = 1;
        store.SetInt("LevelCount", 1);
    }
    UILevelCounter = store.GetInt("UI_LevelCount");
    if (UILevelCounter == 0) {
        UILevelCounter = 1;
        store.SetInt("UI_LevelCount", 1);
    }
    if (UIManager* ui = GetScene().FindObjectOfType<UIManager>()) {
        ui->GetInitialNicknameAndFlag();
        ui->ShowCurrentLevelNumber(UILevelCounter);
        ui->ShowTotalDiamondCount(sumDiamondCounter);
    }
}

void Score::SetLevelCount() {
    if (isLevelCountUpdated) {
        return;
    }
    KeyValueStore& store = GetEngine().Store();
    // A win's counters and diamonds are stored together or not at all.
    StoreTransaction win(store);
    const LevelCreator* creator = GetScene().FindObjectOfType<LevelCreator>();
    const int templates = creator != nullptr ? static_cast<int>(creator->levels.size()) : 0;
    // With 3 templates the counter runs 1, 2, 3 and then 0, which the next Start turns into 1.
    // Without a LevelCreator the template count is 0, so the counter goes to 0 as well. The shown
    // level number does not cycle; it keeps counting up.
    levelCounter = levelCounter < templates ? levelCounter + 1 : 0;
    store.SetInt("LevelCount", levelCounter);
    UILevelCounter = SaturatingAdd(UILevelCounter, 1);
    store.SetInt("UI_LevelCount", UILevelCounter);
    // Both helpers write to the same store, so they must run before Commit for their values to
    // belong to this win.
    SetLevelMaterialCounter();
    SetTotalDiamondCount();
    win.Commit();
    isLevelCountUpdated = true;
}

void Score::SetLevelMaterialCounter() {
    // The gradient counter moves by 2 because each gradient takes a pair of palette colours. The
    // two counters reset together, so from 0 and 0 they go to 1 and 2, then 2 and 4, then back to
    // 0 and 0.
    if (levelMaterialCounter < 2) {
        ++levelMaterialCounter;
        cameraGradientCounter = SaturatingAdd(cameraGradientCounter, 2);
    } else {
        levelMaterialCounter = 0;
        cameraGradientCounter = 0;
    }
    GetEngine().Store().SetInt("MaterialCount", levelMaterialCounter);
    GetEngine().Store().SetInt("GradientCount", cameraGradientCounter);
}

void Score::SetTotalDiamondCount() {
    // The loaded balance in sumDiamondCounter is left unchanged, so a repeated call computes the
    // total afresh instead of adding the reward twice: 100 held, 5 collected and a multiplier of 3
    // store 115 each time.
    GetEngine().Store().SetInt("DiamondCount", BalanceAfter(sumDiamondCounter, currentDiamondCounter, prizeMultiplier));
}

void Score::IncrementDiamondCount(int count) {
    currentDiamondCounter = SaturatingAdd(currentDiamondCounter, count);
    if (UIManager* ui = GetScene().FindObjectOfType<UIManager>()) {
        // The running display passes 1 in place of the prize multiplier, which counts only in the
        // stored balance.
        ui->ShowTotalDiamondCount(BalanceAfter(sumDiamondCounter, currentDiamondCounter, 1));
    }
}

void Score::ShowComboFeedback(int comboCount, Vec3 boxPosition) {
    if (comboCount < 2) {
        return;
    }
    const Vec3 over = boxPosition + Vec3{0.0f, comboFeedbackHeight, 0.0f};
    CreateComboFeedback(comboCount, over);
    // A combo of 3 shows both pop-ups, a combo of 4 only the counter. The praise takes just the z
    // of this position.
    if (comboCount % 3 == 0) {
        if (const GameManager* manager = GetScene().FindObjectOfType<GameManager>()) {
            CreateComboFeedback2(manager->feedbacks, manager->emojiSprites, comboCount, over);
        }
    }
}

Routine Score::LoadComboFeedback(int count, Vec3 pos) {
    if (!comboFeedbackTextPrefab) {
        co_return;
    }
    ObjectRef popup = GetScene().Instantiate(comboFeedbackTextPrefab, pos);
    if (TextLabel* label = popup->ChildCount() > 0 ? popup->Child(0).GetComponent<TextLabel>() : nullptr) {
        label->SetText("X" + std::to_string(count));
    }
    co_await WaitSeconds{comboFeedbackLifetime};
    // The pop-up may have been destroyed during the wait, so the reference is resolved again
    // before use.
    if (SceneObject* alive = popup.Get()) {
        alive->Destroy();
    }
}

// The lists are taken by value because the routine outlives the call that starts it. Text and
// image are picked differently: a count of 12 takes text 1, as FeedbackIndex wraps by tens, but
// image 12.
Routine Score::LoadComboFeedback2(std::vector<std::string> feedbacks, std::vector<AssetPath> emojiSprites, int count,
                                  Vec3 pos) {
    // Below 1 a count picks no text: there is nothing to praise.
    if (!comboFeedbackTextPrefab_2 || count < 1) {
        co_return;
    }
    ObjectRef popup = GetScene().Instantiate(comboFeedbackTextPrefab_2, pos);
    const auto index = static_cast<std::size_t>(FeedbackIndex(count));
    if (TextLabel* label = popup->ChildCount() > 0 ? popup->Child(0).GetComponent<TextLabel>() : nullptr) {
        label->SetText(index < feedbacks.size() ? feedbacks[index] : std::string());
    }
    if (popup->ChildCount() > 1) {
        SceneObject& image = popup->Child(1);
        // The image is the count's own entry, not wrapped; past the list the pop-up has none.
        const auto imageIndex = static_cast<std::size_t>(count);
        if (SpriteRenderer* sprite = image.GetComponent<SpriteRenderer>()) {
            sprite->sprite = imageIndex < emojiSprites.size() ? emojiSprites[imageIndex] : AssetPath{};
        }
        image.SetActive(imageIndex < emojiSprites.size());
    }
    co_await WaitSeconds{comboFeedbackLifetime};
    if (SceneObject* alive = popup.Get()) {
        alive->Destroy();
    }
}

}  // namespace tt
