// Where a widget stands: anchors in its parent's rectangle, a pivot, an offset and a size, all
// in the canvas's reference pixels. The layout pass turns them into `rect` every frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"

namespace tt {

class RectTransform : public Component {
public:
    static constexpr const char* typeName = "RectTransform";
    const char* TypeName() const override { return typeName; }

    /// Corners of the anchor box as fractions of the parent's rectangle, from its bottom-left.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of the widget that `anchoredPosition` places, as fractions of its own size.
    Vec2 pivot{0.5f, 0.5f};
    /// The pivot's offset from its place in the anchor box, in reference pixels.
    Vec2 anchoredPosition;
    /// The size beyond the anchor box: the whole size when both anchors are the same point.
    Vec2 sizeDelta{100.0f, 100.0f};
    /// Covers the whole screen, past the canvas's letterbox and the safe area (backdrops).
    bool isCoveringScreen = false;

    /// The laid-out rectangle in canvas units (reference pixels from the canvas's bottom-left);
    /// set by the layout pass.
    Rect rect;

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;

    /// The rectangle inside `parent` (canvas units) as the fields place it.
    Rect Place(const Rect& parent) const;
};

}  // namespace tt
