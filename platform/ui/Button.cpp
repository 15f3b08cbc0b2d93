#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiOperation.h"

namespace tt {

void Button::DescribeFields(FieldVisitor& visitor) {
    DescribeSelectableFields(visitor);
    visitor.Field("onClick", onClick);
    visitor.Field("target", target);
    visitor.Field("pressedScale", pressedScale);
    visitor.Field("pressedTint", pressedTint);
}

void Button::ValidateContent(ContentFaultReport& report) const {
    Selectable::ValidateContent(report);
    // The file's own objects are the scene (or template) being checked.
    if (const std::string fault = CheckOperation(onClick, target, GetScene().Root()); !fault.empty()) {
        report.Fault("onClick", fault);
    }
    if (!(pressedScale > 0.0f)) {
        report.Fault("pressedScale", "must be above 0");
    }
}

void Button::OnClick() {
    std::string error;
    if (!InvokeOperation(onClick, target, GetScene(), Object(), &error)) {
        GetEngine().events.Log("button \"" + Object().name + "\": " + error);
    }
}

}  // namespace tt
