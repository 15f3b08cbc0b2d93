// The app's own controls: shown only where the surroundings offer them, the storage note
// following the browser's answer, and each button's operation reaching the shell.
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "game/screens/AppControls.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

class FakeShell final : public AppShell {
public:
    bool CanFullscreen() const override { return canFullscreen; }
    void ToggleFullscreen() override { calls += "fullscreen "; }
    StorageKeeping Storage() const override { return storage; }
    void ExportProgress() override { calls += "export "; }
    void ImportProgress() override { calls += "import "; }

    bool canFullscreen = true;
    StorageKeeping storage = StorageKeeping::Unknown;
    // Each call adds its word and a space, so one comparison checks which operations arrived, in
    // what order and how often.
    std::string calls;
};

class AppControlsTest : public GameFixture {
protected:
    AppControlsTest() {
        Load(LevelSpec{});
        SceneObject& holder = scene().CreateObject("AppControlsHolder");
        fullscreen = &scene().CreateObject("FullscreenButton", &holder);
        saves = &scene().CreateObject("SavesPanel", &holder);
        note = &scene().CreateObject("StorageNote", saves).AddComponent<TextLabel>();
        // Both start hidden, so a test that finds one shown knows that the controls switched it
        // on.
        fullscreen->SetActive(false);
        saves->SetActive(false);
        // The controls sit on the holder, which stays active, and not on the button or the panel
        // that they hide.
        controls = &holder.AddComponent<AppControls>();
        controls->fullscreenButton = ObjectRef(fullscreen);
        controls->savesPanel = ObjectRef(saves);
        controls->storageNote = ComponentRef<TextLabel>(note);
    }

    SceneObject* fullscreen = nullptr;
    SceneObject* saves = nullptr;
    TextLabel* note = nullptr;
    AppControls* controls = nullptr;
};

TEST_F(AppControlsTest, WithoutAShellTheControlsStayHiddenAndTheirOperationsDoNothing) {
    Frame();
    EXPECT_FALSE(fullscreen->IsActiveSelf());
    EXPECT_FALSE(saves->IsActiveSelf());
    // With no shell there is nothing to observe; the three calls only have to return.
    controls->ToggleFullscreen();
    controls->ExportProgress();
    controls->ImportProgress();
}

TEST_F(AppControlsTest, TheShellsOffersShowAndTheNoteFollowsItsStorageAnswer) {
    FakeShell shell;
    // Provided after the controls were made, so they have to look for the shell later than at
    // their creation.
    engine.Services().Provide<AppShell>(shell);
    struct Row {
        bool canFullscreen;
        AppShell::StorageKeeping storage;
        bool isNoteShown;
    };
    // Rows: what the shell says, then whether the note asks for an export.
    const Row rows[] = {
        {true, AppShell::StorageKeeping::Unknown, false},
        {true, AppShell::StorageKeeping::MayBeCleared, true},
        {false, AppShell::StorageKeeping::Kept, false},
        {false, AppShell::StorageKeeping::MayBeCleared, true},
    };
    for (const Row& row : rows) {
        shell.canFullscreen = row.canFullscreen;
        shell.storage = row.storage;
        // The same controls live through all the rows, so the answers must be asked for again and
        // not kept from the first frame.
        Frame();
        EXPECT_EQ(fullscreen->IsActiveSelf(), row.canFullscreen);
        EXPECT_TRUE(saves->IsActiveSelf());
        // The note is recognised by the word "export" in its text, so rewording the note can break
        // this check.
        EXPECT_EQ(note->text.find("export") != std::string::npos, row.isNoteShown) << note->text;
    }
    controls->ToggleFullscreen();
    controls->ExportProgress();
    controls->ImportProgress();
    EXPECT_EQ(shell.calls, "fullscreen export import ");
    // The shell is a local of this test and is gone before the fixture's engine, which must not
    // keep a reference to it.
    engine.Services().Withdraw<AppShell>();
}

}  // namespace
}  // namespace tt::test
