// A button: a press released on it calls the operation it names in content, "Type.Operation",
// on its target object or on the one component of that type in the scene. Pressed, it is drawn
// at once a little smaller and darker; let go, it springs back, overshooting a little.
#pragma once

#include <string>

#include "platform/core/ColorRgba.h"
#include "platform/ui/Selectable.h"

namespace tt {

class Button : public Selectable {
public:
    static constexpr const char* typeName = "Button";
    const char* TypeName() const override { return typeName; }

    std::string onClick;  ///< "UIManager.OpenAgain"
    ObjectRef target;     ///< the object whose component is called; none: the one in the scene
    /// A second operation the same press calls after the first, with its own target (a button
    /// that opens a pop-up and hides itself); empty for none.
    std::string alsoOnClick;
    ObjectRef alsoTarget;
    float pressedScale = 0.94f;
    ColorRgba pressedTint{0.8f, 0.8f, 0.8f, 1.0f};

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// Calls the operation; logs a line when there is nothing to call.
    void OnClick() override;
    void Update() override;

    /// How far it is drawn pressed in: 1 while pressed, then a damped spring back through 0
    /// (a little below 0 is the overshoot, drawn a little larger).
    float PressDepth() const { return IsPressed() ? 1.0f : depth; }
    /// Moves a released depth and its speed `seconds` on along the spring back to rest.
    static void SpringBack(float& depth, float& speed, float seconds);

private:
    float depth = 0.0f;
    float speed = 0.0f;
};

}  // namespace tt
