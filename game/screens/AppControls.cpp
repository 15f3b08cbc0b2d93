/*
 * Ties a few screen controls to the AppShell service, which may be absent. Update compares what is
 * shown with what the shell reports in each frame and touches an object or the note only where
 * they differ. The three operations pass a press on to the shell, and do nothing when there is
 * none.
 */
#include "game/screens/AppControls.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Operations.h"

namespace tt {

namespace {

constexpr const char* mayBeClearedNote = "This browser may clear your progress: export it to keep a copy.";

void SetShown(const ObjectRef& object, bool isShown) {
    // Compares the object's own switch, not its state in the hierarchy; otherwise a control under
    // a hidden screen would be switched on again every frame.
    if (SceneObject* target = object.Get(); target != nullptr && target->IsActiveSelf() != isShown) {
        target->SetActive(isShown);
    }
}

}  // namespace

void AppControls::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("fullscreenButton", fullscreenButton);
    visitor.Field("savesPanel", savesPanel);
    FieldComponent(visitor, "storageNote", storageNote);
}

void AppControls::DescribeOperations(OperationList& operations) {
    operations.Add("ToggleFullscreen", [this] { ToggleFullscreen(); });
    operations.Add("ExportProgress", [this] { ExportProgress(); });
    operations.Add("ImportProgress", [this] { ImportProgress(); });
}

void AppControls::Update() {
    AppShell* shell = Shell();
    SetShown(fullscreenButton, shell != nullptr && shell->CanFullscreen());
    SetShown(savesPanel, shell != nullptr);
    if (TextLabel* note = storageNote.Get(); note != nullptr && shell != nullptr) {
        const bool mayBeCleared = shell->Storage() == AppShell::StorageKeeping::MayBeCleared;
        // The label's own text serves as the memory of what was last set. It is written when the
        // warning is missing but needed, or present but no longer needed; any other text stays
        // while no warning is due.
        if ((note->text == mayBeClearedNote) != mayBeCleared) {
            note->SetText(mayBeCleared ? mayBeClearedNote : "");
        }
    }
}

void AppControls::ToggleFullscreen() {
    if (AppShell* shell = Shell()) {
        shell->ToggleFullscreen();
    }
}

void AppControls::ExportProgress() {
    if (AppShell* shell = Shell()) {
        shell->ExportProgress();
    }
}

void AppControls::ImportProgress() {
    if (AppShell* shell = Shell()) {
        shell->ImportProgress();
    }
}

// Looked up at each use and not kept, so callers must test for null.
AppShell* AppControls::Shell() const { return GetEngine().Services().Find<AppShell>(); }

}  // namespace tt
