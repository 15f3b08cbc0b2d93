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

    /// The scale it is drawn at `time` seconds of game time: from small to a little beyond its
    /// size and back in its first quarter second after opening, then 1.
    float AppearScale(double time) const;

private:
    double openedAt = -1e9;
};

}  // namespace tt
