// The page's AppShell: the Fullscreen API, the browser's answer about keeping the saves, and
// the progress as a file (web/store.js writes and reads it).
#pragma once

#include "platform/core/AppShell.h"

namespace tt {

class WebShell final : public AppShell {
public:
    bool CanFullscreen() const override;
    void ToggleFullscreen() override;
    StorageKeeping Storage() const override;
    void ExportProgress() override;
    void ImportProgress() override;
};

}  // namespace tt
