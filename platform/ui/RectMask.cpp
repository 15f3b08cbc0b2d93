/*
 * Reports a mask whose object has no RectTransform, since that transform's rect is the clipping
 * area.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace tt {

void RectMask::ValidateContent(ContentFaultReport& report) const {
    if (Object().GetComponent<RectTransform>() == nullptr) {
        report.Fault("", "a mask needs a RectTransform on its object");
    }
}

}  // namespace tt
