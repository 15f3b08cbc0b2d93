// A widget that takes presses: the input router presses it, shows it pressed while the pointer
// stays on it, and clicks it when the press is released on it.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class Selectable : public Component {
public:
    /// A widget that is not interactable still takes the presses on it, but never clicks.
    bool isInteractable = true;

    /// Pressed, with the pointer still on it: drawn with the pressed look.
    bool IsPressed() const { return isPressed; }
    /// A press began and ended on it.
    virtual void OnClick() = 0;

    void ValidateContent(ContentFaultReport& report) const override;

protected:
    void DescribeSelectableFields(FieldVisitor& visitor) { visitor.Field("isInteractable", isInteractable); }

private:
    friend class UiInput;
    bool isPressed = false;
};

}  // namespace tt
