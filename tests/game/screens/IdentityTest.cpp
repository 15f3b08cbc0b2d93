// The player's nickname and flag: read into the start screen from the store, fixed and stored
// at the start of play, across loads of the play scene.
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "game/levels/GameManager.h"
#include "game/screens/UIManager.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"

namespace tt::test {
namespace {

// Follows the nickname and flag from the store to the start screen and back. Loading the play
// scene offers the stored name as the field's placeholder and selects the stored flag; StartGame
// fixes both for the race and writes them to the store. Tests that need a second round call
// Reload, which opens the scene again on the same store. Store values that a test sets up have to
// be written before the load that reads them.
const std::string zeroWidthSpace = "\xE2\x80\x8B";

struct IdentityTest : GameFixture {
    IdentityTest() { store.SetInt("LevelCount", 1); }
    // Looked up through ui() on each call, so it gives the current scene's field after a Reload as
    // well.
    InputField& field() const { return *ui().nicknameInputfield; }
    Dropdown& flags() const { return *ui().flagsDropdown; }
    const std::string& placeholder() const { return field().placeholder->text; }
    /// The next load of the play scene, as a retry or next level makes it.
    void Reload() {
        // StartPending has to follow, so that the new scene's components have started before a
        // test reads the placeholder and flag.
        ui().OpenAgain();
        scene().StartPending();
    }
};

TEST_F(IdentityTest, AnEmptyStoreOffersYouAndTheFirstFlagAndStoresOnlyTheFlag) {
    Load(LevelLayout{});
    EXPECT_EQ(placeholder(), "You");
    EXPECT_EQ(field().Text(), "");
    EXPECT_EQ(flags().Value(), 0);
    gameManager().StartGame();
    EXPECT_EQ(ui().playerNickName, "You");
    EXPECT_EQ(ui().playerFlagSprite, flags().options[0].image);
    // HasKey tells a stored 0 from a key that was never written.
    EXPECT_TRUE(store.HasKey("FlagDropdown"));
    EXPECT_EQ(store.GetInt("FlagDropdown"), 0);
    EXPECT_FALSE(store.HasKey("Nickname")) << "the default name is never stored";
}

TEST_F(IdentityTest, ATypedNicknameAndTheThirdFlagAreStoredAndComeBackAtTheNextLoad) {
    Load(LevelLayout{});
    field().Type("Marlin");
    flags().SetValue(2);
    gameManager().StartGame();
    EXPECT_EQ(ui().playerNickName, "Marlin");
    EXPECT_EQ(ui().playerFlagSprite, flags().options[2].image);
    EXPECT_EQ(store.GetString("Nickname"), "Marlin") << "stored without a zero-width space";
    EXPECT_EQ(store.GetInt("FlagDropdown"), 2);

    Reload();
    EXPECT_EQ(placeholder(), "Marlin");
    EXPECT_EQ(field().Text(), "") << "the field itself stays empty";
    EXPECT_EQ(flags().Value(), 2);
    // The field is empty here, so the name comes from the placeholder.
    gameManager().StartGame();
    EXPECT_EQ(ui().playerNickName, "Marlin") << "starting without typing keeps it";
    EXPECT_EQ(store.GetString("Nickname"), "Marlin");
}

TEST_F(IdentityTest, ANewNicknameReplacesTheStoredOneAndAnEmptyFieldNeverClearsIt) {
    store.SetString("Nickname", "Old");
    Load(LevelLayout{});
    field().Type("New");
    // Three times, once for each letter of "New", leaving the field empty after it was used.
    field().Backspace();
    field().Backspace();
    field().Backspace();
    gameManager().StartGame();
    EXPECT_EQ(ui().playerNickName, "Old") << "typed and taken back: the field is empty";
    EXPECT_EQ(store.GetString("Nickname"), "Old");

    Reload();
    field().Type("New");
    gameManager().StartGame();
    EXPECT_EQ(ui().playerNickName, "New");
    EXPECT_EQ(store.GetString("Nickname"), "New");
}

TEST_F(IdentityTest, AStoredNicknameEndingInAZeroWidthSpaceIsReadAndShownAsItIs) {
    // A name already in the store is not trimmed, unlike a typed one, which is stored without the
    // zero-width space. Trimming on load would change both the placeholder and the name used in
    // play.
    const std::string stored = "Orca" + zeroWidthSpace;
    store.SetString("Nickname", stored);
    Load(LevelLayout{});
    EXPECT_EQ(placeholder(), stored);
    gameManager().StartGame();
    EXPECT_EQ(ui().playerNickName, stored);
    EXPECT_EQ(store.GetString("Nickname"), stored) << "nothing is written";
}

TEST_F(IdentityTest, TheChoiceIsFixedAtTheStartOfPlayAndLaterChangesWaitForTheNextStart) {
    Load(LevelLayout{});
    field().Type("First");
    flags().SetValue(1);
    gameManager().StartGame();
    field().SetText("Second");
    flags().SetValue(3);
    // Both controls hold new values by now, so a second start that read them again would store
    // "Second" and 3.
    gameManager().StartGame();  // a second start changes nothing
    EXPECT_EQ(ui().playerNickName, "First");
    EXPECT_EQ(store.GetString("Nickname"), "First");
    EXPECT_EQ(store.GetInt("FlagDropdown"), 1);
}

TEST_F(IdentityTest, AStoredFlagIndexOutsideTheOptionsSelectsTheNearestOption) {
    // The fixture offers four flags, 0 to 3. An index is pulled to the nearer end: 4 and 99 become
    // 3, -2 becomes 0.
    const struct {
        int stored;
        int selected;
    } cases[] = {{3, 3}, {4, 3}, {99, 3}, {-2, 0}};
    for (const auto& c : cases) {
        store.SetInt("FlagDropdown", c.stored);
        Load(LevelLayout{});
        EXPECT_EQ(flags().Value(), c.selected) << "stored " << c.stored;
        gameManager().StartGame();
        // Starting the game writes the selected index back, so a stored 99 is replaced by 3.
        EXPECT_EQ(store.GetInt("FlagDropdown"), c.selected) << "stored " << c.stored;
    }
}

}  // namespace
}  // namespace tt::test
