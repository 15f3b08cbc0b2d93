/*
 * Exposes a widget's anchors, pivot, offset and size to content and computes its rectangle from
 * them.
 */
#include "platform/ui/RectTransform.h"

namespace tt {

void RectTransform::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("anchorMin", anchorMin);
    visitor.Field("anchorMax", anchorMax);
    visitor.Field("pivot", pivot);
    visitor.Field("anchoredPosition", anchoredPosition);
    visitor.Field("sizeDelta", sizeDelta);
    visitor.Field("isCoveringScreen", isCoveringScreen);
}

void RectTransform::ValidateContent(ContentFaultReport& report) const {
    if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y) {
        report.Fault("anchorMax", "each anchor must be at or beyond anchorMin");
    }
}

Rect RectTransform::Place(const Rect& parent) const {
    const Vec2 low = parent.min + parent.Size().Scaled(anchorMin);
    const Vec2 high = parent.min + parent.Size().Scaled(anchorMax);
    // In a 1080 x 1920 parent at the origin, the default fields give size (100, 100) and corner
    // (490, 910). Anchors (0, 0) and (1, 1) with sizeDelta (-40, -40) give 1040 x 1880, inset by
    // 20 all round.
    const Vec2 size = high - low + sizeDelta;
    const Vec2 pivotPoint = low + (high - low).Scaled(pivot) + anchoredPosition;
    const Vec2 corner = pivotPoint - size.Scaled(pivot);
    return Rect::FromSize(corner, size);
}

}  // namespace tt
