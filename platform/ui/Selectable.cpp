/*
 * Reports a pressable widget without a RectTransform, naming the concrete type; the derived
 * widgets' checks start with this one.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace tt {

void Selectable::ValidateContent(ContentFaultReport& report) const {
    if (Object().GetComponent<RectTransform>() == nullptr) {
        report.Fault("", std::string("a ") + TypeName() + " needs a RectTransform on its object");
    }
}

}  // namespace tt
