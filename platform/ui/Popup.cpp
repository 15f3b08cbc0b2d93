/*
 * Shows and hides a panel together with its optional backdrop, closing in the reverse order of
 * opening.
 */
#include "platform/ui/Popup.h"

#include "platform/core/SceneObject.h"

namespace tt {

void Popup::Open() {
    if (SceneObject* dim = backdrop.Get()) {
        dim->SetActive(true);
    }
    Object().SetActive(true);
}

void Popup::Close() {
    Object().SetActive(false);
    if (SceneObject* dim = backdrop.Get()) {
        dim->SetActive(false);
    }
}

}  // namespace tt
