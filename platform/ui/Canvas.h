// The top of a tree of widgets: scales a reference layout (1080 x 1920 by default) to the
// screen. On a portrait screen the reference height fills the safe area's height; the canvas
// is at most the reference width, centred, and a narrower screen gets a narrower canvas that
// anchors adapt to. On a landscape screen `landscapeHeight` fills the height instead (a
// shorter one keeps the text as large as a phone shows it) and the canvas spans the width.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"
#include "platform/ui/UiScreen.h"

namespace tt {

/// Where a canvas lies on the screen: canvas units (reference pixels) times `scale`, from
/// `origin` (screen pixels).
struct CanvasFrame {
    Vec2 origin;
    float scale = 1.0f;
    Vec2 size;    ///< canvas units
    Rect screen;  ///< the whole screen, in canvas units

    Vec2 ToScreen(Vec2 canvasPoint) const { return origin + canvasPoint * scale; }
    Vec2 ToCanvas(Vec2 screenPoint) const { return scale > 0.0f ? (screenPoint - origin) / scale : Vec2{}; }
    Rect ToScreen(const Rect& r) const { return {ToScreen(r.min), ToScreen(r.max)}; }
    Rect Bounds() const { return {{0.0f, 0.0f}, size}; }
};

class Canvas : public Component {
public:
    static constexpr const char* typeName = "Canvas";
    const char* TypeName() const override { return typeName; }

    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// Canvas units over the safe area's height on a landscape screen; 0 keeps the portrait
    /// column there too.
    float landscapeHeight = 0.0f;

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("referenceResolution", referenceResolution);
        visitor.Field("landscapeHeight", landscapeHeight);
    }
    void ValidateContent(ContentFaultReport& report) const override;
    /// The scene keeps a list of its canvases, so that the layout finds them without a walk.
    void OnAttached() override;

    /// The canvas's frame on `screen`.
    CanvasFrame Frame(const UiScreen& screen) const;
};

}  // namespace tt
