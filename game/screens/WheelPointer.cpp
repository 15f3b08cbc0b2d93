#include "game/screens/WheelPointer.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace tt {

void WheelPointer::Update() {
    Button::SpringBack(depth, speed, GetScene().DeltaTime());
    // A wheel turning by rising angles turns counter-clockwise: its pegs push the tip, below
    // the pivot, to the left, which turns the pointer clockwise.
    Object().localRotation = Quat::Euler(0.0f, 0.0f, -kickDegrees * depth);
}

void WheelPointer::Tick(int pegs) {
    if (pegs <= 0) {
        return;
    }
    ticks += pegs;
    depth = 1.0f;
    speed = 0.0f;
}

}  // namespace tt
