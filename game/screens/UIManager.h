// The play scene's screens: the level number and diamond total of the game screen, the water
// notice, the result routines after a race, reloading the play scene and opening the shop; and
// the player's identity as the start of play fixes it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"

namespace tt {

class GameManager;

class UIManager : public Component {
public:
    static constexpr const char* typeName = "UIManager";
    const char* TypeName() const override { return typeName; }

    ComponentRef<TextLabel> waterRisingText;
    ComponentRef<TextLabel> multiplierText;
    ObjectRef diamondContent;
    ObjectRef rankingNextBtn;
    ComponentRef<Dropdown> flagsDropdown;
    ComponentRef<InputField> nicknameInputfield;
    ObjectRef startScreen;
    ObjectRef instructionScreen;
    ObjectRef gameScreen;
    ObjectRef optionsScreen;
    ObjectRef failScreen;
    ObjectRef wonScreen;
    ObjectRef rankingTablePanel;
    ObjectRef shopScreen;
    /// "Paused, tap to go on" over everything; optional.
    ObjectRef pauseScreen;
    /// Over the view after a lost race, until the fail screen: child 0 is the label that names
    /// the winner; optional.
    ObjectRef finishBanner;
    AssetPath playerFlagSprite;
    std::string playerNickName;

    void DescribeFields(FieldVisitor& visitor) override;
    void DescribeOperations(OperationList& operations) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// The screens shown, by these field names, as the items of a list.
    void DescribeShownScreens(StateWriter& out) const;
    /// The won screen's part of the prize wheel: the button that opens `wheelPanel` (shown),
    /// the multiplier's text while shown, the multiplier and the earned diamonds' label.
    void DescribeWonScreen(StateWriter& out, const SceneObject* wheelPanel) const;
    /// Shows the instructions on the first launch.
    void Start() override { ShowInstructions(); }

    void ShowCurrentLevelNumber(int levelCount);
    void ShowTotalDiamondCount(int count);
    void SetWaterRisingText(bool status);
    void ShowEarnedDiamond();
    void OpenWonScreen() { StartRoutine(WaitForWonScreen()); }
    void OpenFailScreen() { StartRoutine(WaitForFailScreen()); }
    void WonScreenTransition();
    void OpenAgain();
    /// Shows the options; a race under them holds still until they close.
    void OpenOptionsScreen();
    void CloseOptionsScreen();
    /// Shows the pause screen (Escape, the window losing focus) and holds the race; a tap on
    /// it (`ResumeGame`) goes on. Without a pause screen nothing happens.
    void PauseGame();
    void ResumeGame();
    bool IsGamePaused() const;
    /// Goes to the shop scene; while there is none, logs a line and stays.
    void OpenShopScene();

    /// Fills the start screen from the store: the stored nickname (or "You") as the field's
    /// placeholder, the stored flag as the dropdown's choice.
    void GetInitialNicknameAndFlag();
    /// Fixes the player's flag and nickname at the start of play and stores them: a typed
    /// nickname replaces the stored one, an empty field keeps it (or "You").
    void SetFlagAndNicknameOfPlayer();

    /// Multiplies the diamonds earned in the level, stores the balance, shows the new count
    /// with "X" and the multiplier, then shows `closeBtn`.
    void SetSpinWheelFunc(int multiplier, SceneObject* closeBtn);
    /// Hides the button that called it; nothing else.
    void GiveRewardWithAd(SceneObject& clickedBtn) { clickedBtn.SetActive(false); }
    int AdRewardMultiplier() const { return adRewardMultiplier; }

    Routine WaitForWonScreen();
    Routine WaitForFailScreen();

private:
    void ShowInstructions();
    /// The race holds still while the options or the pause screen cover it.
    void HoldRaceUnderScreens();
    /// After a lost race: the camera goes over to the opponent that won and the banner names it.
    void ShowWinner(const GameManager& manager);
    static constexpr float winnerGlideSeconds = 0.6f;
    /// The ping of the earned diamonds as they are shown, and again when the wheel multiplies them.
    void PlayDiamondSound();
    int adRewardMultiplier = 0;
};

}  // namespace tt
