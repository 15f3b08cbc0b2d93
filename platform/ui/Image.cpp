/*
 * Exposes an image's fields to content and reports a missing RectTransform or a negative edge
 * measure.
 */
#include "platform/ui/Image.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace tt {

void Image::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("color", color);
    visitor.Field("sprite", sprite);
    visitor.Field("cornerRadius", cornerRadius);
    visitor.Field("softness", softness);
    visitor.Field("isPreservingAspect", isPreservingAspect);
    visitor.Field("isPointerTarget", isPointerTarget);
}

void Image::ValidateContent(ContentFaultReport& report) const {
    if (Object().GetComponent<RectTransform>() == nullptr) {
        report.Fault("", "an image needs a RectTransform on its object");
    }
    // One fault serves both fields: when both are negative cornerRadius is named, and softness is
    // reported once that one is corrected.
    if (cornerRadius < 0.0f || softness < 0.0f) {
        report.Fault(cornerRadius < 0.0f ? "cornerRadius" : "softness", "must not be negative");
    }
}

}  // namespace tt
