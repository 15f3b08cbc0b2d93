// The app's own controls on the screens, shown only where the surroundings offer them (an
// AppShell): full screen on the start screen; in the options, a word when the browser may clear
// the saves, and the export and import of the progress.
#pragma once

#include "platform/core/AppShell.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace tt {

class AppControls : public Component {
public:
    static constexpr const char* typeName = "AppControls";
    const char* TypeName() const override { return typeName; }

    ObjectRef fullscreenButton;
    ObjectRef savesPanel;
    ComponentRef<TextLabel> storageNote;

    void DescribeFields(FieldVisitor& visitor) override;
    void DescribeOperations(OperationList& operations) override;
    /// Shows what the shell offers; the storage answer may come a moment after the start.
    void Update() override;

    void ToggleFullscreen();
    void ExportProgress();
    void ImportProgress();

private:
    AppShell* Shell() const;
};

}  // namespace tt
