// The screen manager's flow: which screen shows when, the labels it writes, the two result
// routines after a race, the options, the reload and the shop.
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "game/audio/AudioManager.h"
#include "game/levels/GameManager.h"
#include "game/score/Score.h"
#include "game/screens/UIManager.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiOperation.h"

namespace tt::test {
namespace {

using ScreenFlowTest = GameFixture;

// The three label helpers return references into the live scene, so a result must not be kept
// across a reload. They follow the authored names and child order without null checks.
const std::string& LevelLabel(const UIManager& ui) {
    return ui.gameScreen->FindChild("LevelText")->GetComponent<TextLabel>()->text;
}
const std::string& DiamondLabel(const UIManager& ui) {
    return ui.gameScreen->FindChild("DiamondObject")->Child(0).Child(0).GetComponent<TextLabel>()->text;
}
const std::string& EarnedLabel(const UIManager& ui) { return ui.diamondContent->Child(1).GetComponent<TextLabel>()->text; }

/// The manager's screens that are shown, by field name.
std::vector<std::string> Shown(const UIManager& ui) {
    // The result keeps the order of this table, not the order in which screens were opened.
    // Expected lists must follow it: "game" comes before "options", and "ranking" before "won".
    const std::pair<const char*, const ObjectRef*> screens[] = {
        {"start", &ui.startScreen}, {"instructions", &ui.instructionScreen},
        {"game", &ui.gameScreen},   {"options", &ui.optionsScreen},
        {"fail", &ui.failScreen},   {"ranking", &ui.rankingTablePanel},
        {"won", &ui.wonScreen}};
    std::vector<std::string> shown;
    for (const auto& [name, screen] : screens) {
        // A reference that is not set counts as not shown. The hierarchy is asked, not the
        // object's own flag, so a screen under a hidden parent is left out.
        if (screen->Get() != nullptr && (*screen)->IsActiveInHierarchy()) {
            shown.emplace_back(name);
        }
    }
    return shown;
}

using Names = std::vector<std::string>;

// Covers two launches on one store: the first finds no level count and leaves 1 behind, which is
// what keeps the instructions away from the second.
TEST_F(ScreenFlowTest, TheFirstLaunchShowsTheInstructionsOverTheStartScreenAndLaterLaunchesDoNot) {
    Load(LevelLayout{});
    EXPECT_EQ(Shown(ui()), (Names{"start", "instructions"})) << "an empty store is the first launch";
    EXPECT_EQ(store.GetInt("LevelCount"), 1) << "the score's start-up still turns the 0 into 1";
    EXPECT_EQ(LevelLabel(ui()), "Level 1");
    EXPECT_EQ(DiamondLabel(ui()), "0");

    ui().OpenAgain();
    // The reload gives a new scene whose start-up has not run yet; the choice of screens is
    // checked after it.
    scene().StartPending();
    EXPECT_EQ(Shown(ui()), (Names{"start"})) << "\"LevelCount\" 1: the instructions are not shown again";
}

TEST_F(ScreenFlowTest, LabelsWritePlainDecimalNumbers) {
    Load(LevelLayout{});
    const struct {
        int value;
        const char* level;
        const char* diamonds;
    } cases[] = {
        {1, "Level 1", "1"},
        {0, "Level 0", "0"},
        {1234567, "Level 1234567", "1234567"},  // no group separators
        {-5, "Level -5", "-5"},
    };
    // The values go straight to the label methods, without the store or the score, so zero and
    // negative numbers can be tried as well.
    for (const auto& c : cases) {
        ui().ShowCurrentLevelNumber(c.value);
        ui().ShowTotalDiamondCount(c.value);
        EXPECT_EQ(LevelLabel(ui()), c.level);
        EXPECT_EQ(DiamondLabel(ui()), c.diamonds);
    }
}

TEST_F(ScreenFlowTest, TheWonSequenceHidesTheGameScreenAtOnceAndShowsTheRankingTwoSecondsLater) {
    store.SetInt("LevelCount", 1);
    Play(LevelLayout{});
    ASSERT_EQ(Shown(ui()), (Names{"game"}));
    score().currentDiamondCounter = 60;
    // Set by hand because no race is run here. Without the flag `OpenWonScreen` changes nothing,
    // as a later test shows.
    gameManager().isPlayerWon = true;
    ui().OpenWonScreen();
    EXPECT_EQ(EarnedLabel(ui()), "60");
    EXPECT_EQ(Shown(ui()), Names{}) << "the game screen goes in the same frame";
    // The two waits bracket the delay: 1.9 s is still before it, and 1.9 + 0.12 = 2.02 s is just
    // past it.
    RunSeconds(1.9f);
    EXPECT_EQ(Shown(ui()), Names{}) << "not before 2 s";
    RunSeconds(0.12f);
    EXPECT_EQ(Shown(ui()), (Names{"ranking"}));
    // Stands in for the press of the ranking's next button: the ranking goes and the won screen
    // takes its place.
    ui().WonScreenTransition();
    EXPECT_EQ(Shown(ui()), (Names{"won"}));
    // Longer than the two-second delay, so a routine still waiting to change screens would show up
    // here.
    RunSeconds(3.0f);
    EXPECT_EQ(Shown(ui()), (Names{"won"})) << "until the scene is loaded again";
}

TEST_F(ScreenFlowTest, TheFailSequenceWritesTheDiamondsOfTheLostLevelAndShowsTheFailScreenTwoSecondsLater) {
    store.SetInt("LevelCount", 1);
    Play(LevelLayout{});
    score().currentDiamondCounter = 30;
    // The fail routine looks at its own flag, not at the one for a win.
    gameManager().isPlayerFailed = true;
    ui().OpenFailScreen();
    EXPECT_EQ(EarnedLabel(ui()), "30");
    EXPECT_EQ(Shown(ui()), Names{});
    RunSeconds(1.9f);
    EXPECT_EQ(Shown(ui()), Names{});
    RunSeconds(0.12f);
    EXPECT_EQ(Shown(ui()), (Names{"fail"}));
    // The counter of 30 reaches the label, but the stored balance keeps its 0.
    EXPECT_EQ(store.GetInt("DiamondCount"), 0) << "diamonds of a lost level are not stored";
}

TEST_F(ScreenFlowTest, AResultRoutineWhoseFlagIsNotSetChangesNothingNowOrLater) {
    const struct {
        const char* name;
        // A pointer to member lets one body run both routines, so the two are held to the same
        // rule.
        void (UIManager::*open)();
    } cases[] = {{"won", &UIManager::OpenWonScreen}, {"fail", &UIManager::OpenFailScreen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetInt("LevelCount", 1);
        // Played anew for each routine, so that the label and the screens seen afterwards owe
        // nothing to the case before.
        Play(LevelLayout{});
        // A number the label does not show yet: if the routine wrote the count despite the missing
        // flag, "40" would replace the authored text.
        score().currentDiamondCounter = 40;
        (ui().*c.open)();
        // Past the two-second delay, to catch a routine that skips its first step but still opens
        // its screen at the end.
        RunSeconds(2.5f);
        EXPECT_EQ(Shown(ui()), (Names{"game"}));
        EXPECT_EQ(EarnedLabel(ui()), "-") << "the earned-diamond label is left as it was";
    }
}

TEST_F(ScreenFlowTest, TheWaterNoticeAndTheOptionsScreenAreShownAndHiddenByTheirOperations) {
    store.SetInt("LevelCount", 1);
    Play(LevelLayout{});
    ui().SetWaterRisingText(true);
    // Shown twice so that the single hide below proves that shows are not counted.
    ui().SetWaterRisingText(true);
    EXPECT_TRUE(waterRisingText().IsActiveInHierarchy());
    ui().SetWaterRisingText(false);
    EXPECT_FALSE(waterRisingText().IsActiveSelf()) << "one hide after two shows";

    ui().OpenOptionsScreen();
    EXPECT_EQ(Shown(ui()), (Names{"game", "options"})) << "over the game screen, at any time";
    ui().CloseOptionsScreen();
    EXPECT_EQ(Shown(ui()), (Names{"game"}));
}

TEST_F(ScreenFlowTest, ButtonsReachTheManagersOperationsByName) {
    store.SetInt("LevelCount", 1);
    Play(LevelLayout{});
    // The invocation needs a calling object; the game screen serves, since these operations work
    // on the manager and not on the caller.
    SceneObject& caller = *ui().gameScreen;
    std::string error;
    ASSERT_TRUE(InvokeOperation("UIManager.OpenOptionsScreen", {}, scene(), caller, &error)) << error;
    EXPECT_TRUE(ui().optionsScreen->IsActiveSelf());
    ASSERT_TRUE(InvokeOperation("UIManager.CloseOptionsScreen", {}, scene(), caller, &error)) << error;
    EXPECT_FALSE(ui().optionsScreen->IsActiveSelf());
    // Only what the manager describes as an operation can be reached by name, and the error must
    // name the one asked for so that a wrongly authored button can be found.
    EXPECT_FALSE(InvokeOperation("UIManager.ShowInstructions", {}, scene(), caller, &error))
        << "a private operation is not offered";
    EXPECT_NE(error.find("ShowInstructions"), std::string::npos) << error;
}

TEST_F(ScreenFlowTest, OpenAgainReloadsTheActiveSceneByItsName) {
    store.SetInt("LevelCount", 1);
    Play(LevelLayout{});
    // Kept for comparing addresses only; after the reload this pointer must not be dereferenced.
    const Scene* before = &scene();
    ui().OpenAgain();
    EXPECT_NE(&scene(), before);
    EXPECT_EQ(scene().Name(), "MainLevel");
    // Start-up has to run before the screens are compared. The stored level count of 1 keeps the
    // instructions out of the list.
    scene().StartPending();
    EXPECT_EQ(Shown(ui()), (Names{"start"})) << "every screen starts again as authored";
}

TEST_F(ScreenFlowTest, WithoutAShopSceneTheShopButtonLogsALineAndChangesNothing) {
    // The catalog tells the engine which scenes exist. With "MainLevel" alone, the shop's scene
    // cannot be found.
    engine.SetSceneCatalog([](const std::string& name) { return name == "MainLevel"; });
    store.SetInt("LevelCount", 1);
    Load(LevelLayout{});
    // Music must be playing for the check below to mean something: a stop event would show that
    // the shop button silenced it before finding no scene.
    audio().Play("WaterTheme");
    // Drops the events of loading, playing and starting the music, so that the count of one below
    // covers the button press alone.
    engine.events.Clear();
    const Scene* before = &scene();
    ui().OpenShopScene();
    EXPECT_EQ(&scene(), before);
    EXPECT_EQ(CountEvents("soundStop", "WaterTheme"), 0) << "the music goes on where the player stays";
    // Fatal, because the next lines read the first event.
    ASSERT_EQ(engine.events.Events().size(), 1u);
    EXPECT_EQ(engine.events.Events()[0].kind, "log");
    EXPECT_NE(engine.events.Events()[0].name.find("ShopScene"), std::string::npos) << engine.events.Events()[0].name;
}

}  // namespace
}  // namespace tt::test
