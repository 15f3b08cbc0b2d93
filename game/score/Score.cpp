#include "game/score/Score.h"

#include "game/levels/LevelCreator.h"
#include "game/score/Saturating.h"
#include "game/screens/UIManager.h"
#include "platform/core/Engine.h"

namespace tt {

void Score::Start() {
    KeyValueStore& store = GetEngine().Store();
    prizeMultiplier = 1;
    sumDiamondCounter = store.GetInt("DiamondCount");
    levelMaterialCounter = store.GetInt("MaterialCount");
    cameraGradientCounter = store.GetInt("GradientCount");
    levelCounter = store.GetInt("LevelCount");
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
    levelCounter = levelCounter < templates ? levelCounter + 1 : 0;
    store.SetInt("LevelCount", levelCounter);
    UILevelCounter = SaturatingAdd(UILevelCounter, 1);
    store.SetInt("UI_LevelCount", UILevelCounter);
    SetLevelMaterialCounter();
    SetTotalDiamondCount();
    win.Commit();
    isLevelCountUpdated = true;
}

void Score::SetLevelMaterialCounter() {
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
    GetEngine().Store().SetInt("DiamondCount", BalanceAfter(sumDiamondCounter, currentDiamondCounter, prizeMultiplier));
}

void Score::IncrementDiamondCount(int count) {
    currentDiamondCounter = SaturatingAdd(currentDiamondCounter, count);
    if (UIManager* ui = GetScene().FindObjectOfType<UIManager>()) {
        ui->ShowTotalDiamondCount(BalanceAfter(sumDiamondCounter, currentDiamondCounter, 1));
    }
}

}  // namespace tt
