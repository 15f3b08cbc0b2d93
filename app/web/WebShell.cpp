#include "app/web/WebShell.h"

#include <emscripten/emscripten.h>

namespace tt {

namespace {

// The page's JavaScript in these macros is not C++, and a formatter would split its
// operators: the layout from here on is kept as written.
// clang-format off
EM_JS(int, PageCanFullscreen, (), { return Module.canFullscreen() ? 1 : 0; });
// Called in the frame after the tap: browsers allow it within a few seconds of a gesture.
EM_JS(void, PageToggleFullscreen, (), { Module.toggleFullscreen(); });
EM_JS(int, PageStorageKept, (), { return Module.storagePersisted === null ? -1 : Module.storagePersisted ? 1 : 0; });
EM_JS(void, PageExportProgress, (), { Module.store.exportFile(); });
EM_JS(void, PageImportProgress, (), { Module.store.importFile(); });

}  // namespace

bool WebShell::CanFullscreen() const { return PageCanFullscreen() != 0; }

void WebShell::ToggleFullscreen() { PageToggleFullscreen(); }

AppShell::StorageKeeping WebShell::Storage() const {
    const int kept = PageStorageKept();
    return kept < 0 ? StorageKeeping::Unknown : kept > 0 ? StorageKeeping::Kept : StorageKeeping::MayBeCleared;
}

void WebShell::ExportProgress() { PageExportProgress(); }

void WebShell::ImportProgress() { PageImportProgress(); }

}  // namespace tt
// clang-format on
