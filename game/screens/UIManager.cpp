/*
 * Switches the game's screens, fills their labels and carries the player's choices and rewards
 * between them. The nickname and flag come from the store for the start screen, are stored again
 * when play starts and go on to the ranking table. After a race one of two routines waits two
 * seconds and shows the ranking table or the fail screen; the table leads to the won screen, where
 * the wheel's multiplier is applied to the diamonds earned. Pause and options screens opened over
 * a running race stop its time.
 */
#include "game/screens/UIManager.h"

#include "game/audio/AudioManager.h"
#include "game/levels/GameManager.h"
#include "game/opponents/AIController.h"
#include "game/score/Saturating.h"
#include "game/score/Score.h"
#include "game/screens/PlayerRanker.h"
#include "game/screens/RaceProgress.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace tt {

namespace {

// A reference that names no object is passed over, so the transitions still run in a scene without
// one of the screens.
void SetShown(const ObjectRef& object, bool isShown) {
    if (SceneObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

TextLabel* LabelAt(SceneObject* object) { return object != nullptr ? object->GetComponent<TextLabel>() : nullptr; }

}  // namespace

void UIManager::DescribeFields(FieldVisitor& visitor) {
    FieldComponent(visitor, "waterRisingText", waterRisingText);
    FieldComponent(visitor, "multiplierText", multiplierText);
    visitor.Field("diamondContent", diamondContent);
    visitor.Field("rankingNextBtn", rankingNextBtn);
    FieldComponent(visitor, "flagsDropdown", flagsDropdown);
    FieldComponent(visitor, "nicknameInputfield", nicknameInputfield);
    visitor.Field("startScreen", startScreen);
    visitor.Field("instructionScreen", instructionScreen);
    visitor.Field("gameScreen", gameScreen);
    visitor.Field("optionsScreen", optionsScreen);
    visitor.Field("failScreen", failScreen);
    visitor.Field("wonScreen", wonScreen);
    visitor.Field("rankingTablePanel", rankingTablePanel);
    visitor.Field("shopScreen", shopScreen);
    visitor.Field("pauseScreen", pauseScreen);
    visitor.Field("finishBanner", finishBanner);
}

void UIManager::ValidateContent(ContentFaultReport& report) const {
    // The start of play reads both; everything else on the screens is found by name.
    if (!flagsDropdown) {
        report.Fault("flagsDropdown", "the start screen needs the flag choice");
    }
    // field stays in scope in the else branch, where both its parts are checked;
    // SetFlagAndNicknameOfPlayer later reads the text label without a null test.
    if (const InputField* field = nicknameInputfield.Get(); field == nullptr) {
        report.Fault("nicknameInputfield", "the start screen needs the nickname field");
    } else if (!field->placeholder || !field->textComponent) {
        report.Fault("nicknameInputfield", "the nickname field needs its text label and placeholder");
    }
}

void UIManager::DescribeOperations(OperationList& operations) {
    operations.Add("WonScreenTransition", [this] { WonScreenTransition(); });
    operations.Add("OpenAgain", [this] { OpenAgain(); });
    operations.Add("OpenOptionsScreen", [this] { OpenOptionsScreen(); });
    operations.Add("CloseOptionsScreen", [this] { CloseOptionsScreen(); });
    operations.Add("OpenShopScene", [this] { OpenShopScene(); });
    operations.Add("PauseGame", [this] { PauseGame(); });
    operations.Add("ResumeGame", [this] { ResumeGame(); });
    // This operation is the one that receives the object that called it, hence the
    // OperationList::Call wrapper.
    operations.Add("GiveRewardWithAd", OperationList::Call([this](SceneObject& caller) { GiveRewardWithAd(caller); }));
}

void UIManager::ShowCurrentLevelNumber(int levelCount) {
    if (SceneObject* screen = gameScreen.Get()) {
        // The label is found by name, so if LevelText is renamed in the scene the number stops
        // updating without an error.
        if (TextLabel* label = LabelAt(screen->FindChild("LevelText"))) {
            label->SetText("Level " + std::to_string(levelCount));
        }
    }
}

void UIManager::ShowTotalDiamondCount(int count) {
    SceneObject* screen = gameScreen.Get();
    SceneObject* diamond = screen != nullptr ? screen->FindChild("DiamondObject") : nullptr;
    // The count stands two levels down, at child 0 of child 0, and each level is checked before it
    // is used.
    if (diamond != nullptr && diamond->ChildCount() > 0 && diamond->Child(0).ChildCount() > 0) {
        if (TextLabel* label = LabelAt(&diamond->Child(0).Child(0))) {
            label->SetText(std::to_string(count));
        }
    }
}

void UIManager::SetWaterRisingText(bool status) {
    if (TextLabel* label = waterRisingText.Get()) {
        // Only the label's object is switched; its text stays as it is.
        label->Object().SetActive(status);
    }
}

void UIManager::ShowEarnedDiamond() {
    SceneObject* content = diamondContent.Get();
    const Score* score = GetScene().FindObjectOfType<Score>();
    // The counter is read at the moment of the call, so code that changes it must call this again
    // for the label to follow. The label is child 1, hence the test for more than one child.
    if (content != nullptr && score != nullptr && content->ChildCount() > 1) {
        if (TextLabel* label = LabelAt(&content->Child(1))) {
            label->SetText(std::to_string(score->currentDiamondCounter));
        }
    }
}

Routine UIManager::WaitForWonScreen() {
    const GameManager* manager = GetScene().FindObjectOfType<GameManager>();
    // Unless the race is won the routine ends here with nothing changed, so it can be started
    // without knowing the outcome.
    if (manager == nullptr || !manager->isPlayerWon) {
        co_return;
    }
    ShowEarnedDiamond();
    PlayDiamondSound();
    SetShown(gameScreen, false);
    // For these two seconds neither the game screen nor the table covers the scene.
    co_await WaitSeconds{2.0};
    SetShown(rankingTablePanel, true);
    // The table fills its rows now, not at the next frame's start-ups: the frame drawn after
    // this one shows it filled in.
    GetScene().StartPending();
}

Routine UIManager::WaitForFailScreen() {
    const GameManager* manager = GetScene().FindObjectOfType<GameManager>();
    if (manager == nullptr || !manager->isPlayerFailed) {
        co_return;
    }
    ShowEarnedDiamond();
    SetShown(gameScreen, false);
    // Called before the wait, so the camera glide and the banner have the two seconds until the
    // fail screen comes up.
    ShowWinner(*manager);
    co_await WaitSeconds{2.0};
    // This runs whether or not ShowWinner put the banner up; hiding a hidden banner changes
    // nothing.
    SetShown(finishBanner, false);
    SetShown(failScreen, true);
}

void UIManager::ShowWinner(const GameManager& manager) {
    const LevelController* level = manager.levelController.Get();
    // winnerIndex counts from 1: with three opponents, 1 to 3 each name one, while 0 or 4 ends the
    // method. The level is tested first because the upper bound is read from it.
    if (level == nullptr || manager.winnerIndex < 1 || manager.winnerIndex > static_cast<int>(level->opponents.size())) {
        return;  // no opponent won: the player was caught
    }
    const AIController* winner = level->opponents[static_cast<std::size_t>(manager.winnerIndex - 1)].Get();
    if (winner == nullptr) {
        return;
    }
    // The camera glides over to the winner at its last box, where the player can see it finish.
    if (SceneObject* follower = manager.defaultFollower.Get()) {
        const Vec3 at = winner->Object().Position();
        // The camera keeps its own height, lines up with the winner in x and keeps the level's
        // camera offset in z: a winner at z 50 and an offset of -8 give 42.
        const Vec3 target{at.x, follower->Position().y, at.z + level->cameraPosition.z};
        GetScene().TweenLocalPosition(*follower, target, winnerGlideSeconds);
    }
    if (SceneObject* banner = finishBanner.Get()) {
        const std::string name = RaceProgress::NameOver(*winner);
        if (TextLabel* text = banner->ChildCount() > 0 ? banner->Child(0).GetComponent<TextLabel>() : nullptr) {
            // A winner without a name label, or with an empty one, gives "An opponent wins!".
            text->SetText((name.empty() ? std::string("An opponent") : name) + " wins!");
        }
        banner->SetActive(true);
    }
}

void UIManager::WonScreenTransition() {
    SetShown(rankingTablePanel, false);
    SetShown(wonScreen, true);
}

void UIManager::SetSpinWheelFunc(int multiplier, SceneObject* closeBtn) {
    adRewardMultiplier = multiplier;
    Score* score = GetScene().FindObjectOfType<Score>();
    if (score != nullptr) {
        // The steps below read the counter, so the multiplication comes first: 40 diamonds at 3
        // become 120 before the total and the label are updated. A product too large for the
        // counter stays at the limit instead of overflowing.
        score->currentDiamondCounter = SaturatingMultiply(score->currentDiamondCounter, adRewardMultiplier);
        score->SetTotalDiamondCount();
    }
    ShowEarnedDiamond();
    PlayDiamondSound();
    if (TextLabel* label = multiplierText.Get()) {
        label->Object().SetActive(true);
        label->SetText("X" + std::to_string(multiplier));
    }
    // The close button appears last, once the reward has been counted and shown.
    if (closeBtn != nullptr) {
        closeBtn->SetActive(true);
    }
}

// Loading the active scene by its own name starts it over, which serves as the next try.
void UIManager::OpenAgain() { GetEngine().LoadScene(GetEngine().ActiveSceneName()); }

void UIManager::OpenOptionsScreen() {
    SetShown(optionsScreen, true);
    // The screen is switched first because HoldRaceUnderScreens reads which screens are active.
    // The close, pause and resume methods below depend on the same order.
    HoldRaceUnderScreens();
}

void UIManager::CloseOptionsScreen() {
    SetShown(optionsScreen, false);
    HoldRaceUnderScreens();
}

void UIManager::PauseGame() {
    SetShown(pauseScreen, true);
    HoldRaceUnderScreens();
}

void UIManager::ResumeGame() {
    SetShown(pauseScreen, false);
    HoldRaceUnderScreens();
}

bool UIManager::IsGamePaused() const {
    const SceneObject* screen = pauseScreen.Get();
    // Tests the screen's own flag and not those of its parents.
    return screen != nullptr && screen->IsActiveSelf();
}

void UIManager::HoldRaceUnderScreens() {
    const GameManager* manager = GetScene().FindObjectOfType<GameManager>();
    const bool isRacing = manager != nullptr && manager->isGameStarted && !manager->isGameFinished;
    const SceneObject* options = optionsScreen.Get();
    const bool isCovered = IsGamePaused() || (options != nullptr && options->IsActiveSelf());
    // The scale is worked out from the current state and not toggled. With both the pause and the
    // options screen open, closing one keeps the race held until the other closes too. Outside a
    // race the scale is 1 even under a screen, so options opened before the start stop nothing.
    GetScene().timeScale = isRacing && isCovered ? 0.0f : 1.0f;
}

void UIManager::OpenShopScene() {
    // Checked before the music changes, so without a shop scene the current scene and its music go
    // on as they are.
    if (!GetEngine().HasScene("ShopScene")) {
        GetEngine().events.Log("the shop is not open yet: there is no scene \"ShopScene\"");
        return;
    }
    if (AudioManager* audio = AudioManager::Find(GetScene())) {
        audio->PlayMusic("ScreenTheme");
    }
    GetEngine().LoadScene("ShopScene");
}

void UIManager::PlayDiamondSound() {
    if (AudioManager* audio = AudioManager::Find(GetScene())) {
        audio->Play("Diamond");
    }
}

void UIManager::ShowInstructions() {
    // An absent entry reads as 0 too, so the instructions show until a level count has been
    // stored.
    if (GetEngine().Store().GetInt("LevelCount") == 0) {
        SetShown(instructionScreen, true);
    }
}

void UIManager::GetInitialNicknameAndFlag() {
    KeyValueStore& store = GetEngine().Store();
    const std::string stored = store.GetString("Nickname");
    if (InputField* field = nicknameInputfield.Get()) {
        if (TextLabel* placeholder = field->placeholder.Get()) {
            // The stored name goes into the placeholder and the field's own text is not set. A
            // field the player leaves alone therefore reads as empty at the start of play, and
            // SetFlagAndNicknameOfPlayer falls back on the store.
            placeholder->SetText(stored.empty() ? "You" : stored);
            // A name the player chose reads as theirs, in the text's colour, not as a hint.
            if (const TextLabel* typed = field->textComponent.Get(); typed != nullptr && !stored.empty()) {
                placeholder->color = typed->color;
            }
        }
    }
    if (Dropdown* dropdown = flagsDropdown.Get()) {
        // SetFlagAndNicknameOfPlayer stores this value, so the dropdown opens on the flag chosen
        // last.
        dropdown->SetValue(store.GetInt("FlagDropdown"));
    }
}

void UIManager::SetFlagAndNicknameOfPlayer() {
    KeyValueStore& store = GetEngine().Store();
    // The flag and the nickname are one choice: stored together or not at all.
    StoreTransaction choice(store);
    // The dropdown and, below, the nickname field are used without a null test; ValidateContent
    // reports a scene that lacks either.
    Dropdown& dropdown = *flagsDropdown;
    playerFlagSprite = dropdown.Selected()->image;
    store.SetInt("FlagDropdown", dropdown.Value());
    const InputField& field = *nicknameInputfield;
    if (!field.Text().empty()) {
        // The nickname as the field shows it.
        playerNickName = field.textComponent->text;
        store.SetString("Nickname", playerNickName);
    } else {
        // An empty field keeps the earlier name, or "You" when there is none. That default is not
        // written to the store, as GetInitialNicknameAndFlag would then show it in the colour of a
        // chosen name.
        const std::string stored = store.GetString("Nickname");
        playerNickName = stored.empty() ? "You" : stored;
    }
    // Has to follow the last write: a return before this point would drop the flag along with the
    // nickname.
    choice.Commit();
    // The player's row is filled now, well before the table is needed; WaitForWonScreen only shows
    // the panel and starts it.
    if (SceneObject* panel = rankingTablePanel.Get()) {
        if (PlayerRanker* ranker = panel->GetComponent<PlayerRanker>()) {
            ranker->SetPlayerFlag(playerFlagSprite, playerNickName);
        }
    }
}

void UIManager::DescribeShownScreens(StateWriter& out) const {
    // The names are written in this order. finishBanner is not in the table and so does not appear
    // in the state; a new screen needs an entry here as well as in DescribeFields.
    const std::pair<const char*, const ObjectRef*> screens[] = {
        {"startScreen", &startScreen}, {"instructionScreen", &instructionScreen},
        {"gameScreen", &gameScreen},   {"optionsScreen", &optionsScreen},
        {"failScreen", &failScreen},   {"rankingTablePanel", &rankingTablePanel},
        {"wonScreen", &wonScreen},     {"shopScreen", &shopScreen},
        {"pauseScreen", &pauseScreen}};
    for (const auto& [name, screen] : screens) {
        // The hierarchy test leaves out a screen whose own flag is on but whose parent is hidden.
        if (const SceneObject* object = screen->Get(); object != nullptr && object->IsActiveInHierarchy()) {
            out.Write("", name);
        }
    }
}

namespace {

/// The button under `root` whose target is `panel`, or null.
const SceneObject* OpenerOf(const SceneObject& root, const SceneObject* panel) {
    // A null panel matches nothing; without that test a button with no target would count as its
    // opener.
    if (const Button* button = root.GetComponent<Button>();
        button != nullptr && panel != nullptr && button->target == panel) {
        return &root;
    }
    // The search goes depth first and ends at the first match, so of several openers the earliest
    // in the tree is returned.
    for (const auto& child : root.Children()) {
        if (const SceneObject* found = OpenerOf(*child, panel)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void UIManager::DescribeWonScreen(StateWriter& out, const SceneObject* wheelPanel) const {
    const auto isShown = [](const SceneObject* object) { return object != nullptr && object->IsActiveInHierarchy(); };
    // wonScreen must be set here, while a null wheelPanel finds no opener and gives false.
    out.Write("wheelBtn", isShown(OpenerOf(*wonScreen, wheelPanel)));
    if (const TextLabel* multiplier = multiplierText.Get(); multiplier != nullptr && isShown(&multiplier->Object())) {
        out.Write("multiplierText", multiplier->text);
    } else {
        // The key is written in both cases, and null tells a multiplier not yet shown from an
        // empty text.
        out.WriteNull("multiplierText");
    }
    out.Write("adRewardMultiplier", adRewardMultiplier);
    const SceneObject* content = diamondContent.Get();
    // Read from the label and not from Score, so the state reports the number the player sees.
    const TextLabel* earned =
        content != nullptr && content->ChildCount() > 1 ? content->Child(1).GetComponent<TextLabel>() : nullptr;
    out.Write("earned", earned != nullptr ? earned->text : std::string());
}

}  // namespace tt
