// A panel shown over the view as a pop-up: opening it shows its backdrop (the scene's
// "PopupBackground", a dim image over the whole screen that takes every press) and then the
// panel; closing hides both.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class Popup : public Component {
public:
    static constexpr const char* typeName = "Popup";
    const char* TypeName() const override { return typeName; }

    ObjectRef backdrop;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("backdrop", backdrop); }
    void DescribeOperations(OperationList& operations) override {
        operations.Add("Open", [this] { Open(); });
        operations.Add("Close", [this] { Close(); });
    }

    void Open();
    void Close();
};

}  // namespace tt
