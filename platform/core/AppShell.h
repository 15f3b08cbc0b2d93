// What the app's surroundings offer beyond the window, where they offer it: full screen on
// request, whether the saves are kept from being cleared, and moving the progress out to a
// file and back. The browser page provides one; without one (sim, the desktop) a game does
// without these controls.
#pragma once

namespace tt {

class AppShell {
public:
    enum class StorageKeeping { Unknown, Kept, MayBeCleared };

    virtual ~AppShell() = default;
    virtual bool CanFullscreen() const = 0;
    virtual void ToggleFullscreen() = 0;
    virtual StorageKeeping Storage() const = 0;
    /// Hands the saved progress to the person as a small file.
    virtual void ExportProgress() = 0;
    /// Asks for such a file and, when it is a good one, plays on from its progress.
    virtual void ImportProgress() = 0;
};

}  // namespace tt
