// Which press owns the one pointer: the first finger or mouse button to go down while it is
// free, until that same one goes up. Every other finger, and a mouse while a finger holds
// it, is ignored; a free mouse may move it (hovering). Shared by every platform's event pump.
#pragma once

#include <cstdint>

#include "platform/core/PointerState.h"
#include "platform/core/Vec3.h"

namespace tt {

enum class PointerPhase { Down, Move, Up };
enum class PointerSource { Mouse, Finger };

/// A finger as its platform names it: a touch device (0 where there is one) and a finger on it.
struct FingerId {
    std::int64_t device = 0;
    std::int64_t finger = 0;
    bool operator==(const FingerId&) const = default;
};

class PointerOwner {
public:
    /// Applies one event to `pointer` when it belongs to it: sets the position (where
    /// `position` is given) and the press and release edges. Returns whether it belonged.
    bool Apply(PointerPhase phase, PointerSource source, FingerId finger, const Vec3* position, PointerState& pointer) {
        if (!IsOwnersEvent(phase, source, finger)) {
            return false;
        }
        if (position != nullptr) {
            pointer.position = *position;
        }
        if (phase == PointerPhase::Down) {
            isHeld = true;
            holder = source;
            holderFinger = source == PointerSource::Finger ? finger : FingerId{};
            pointer.isPressedThisFrame = true;
            pointer.isHeld = true;
        } else if (phase == PointerPhase::Up) {
            isHeld = false;
            pointer.isReleasedThisFrame = true;
            pointer.isHeld = false;
        }
        return true;
    }

    bool IsHeld() const { return isHeld; }
    bool IsHeldBy(PointerSource source) const { return isHeld && holder == source; }

private:
    bool IsOwnersEvent(PointerPhase phase, PointerSource source, FingerId finger) const {
        if (phase == PointerPhase::Down) {
            return !isHeld;
        }
        if (!isHeld) {
            return phase == PointerPhase::Move && source == PointerSource::Mouse;
        }
        return holder == source && (source == PointerSource::Mouse || finger == holderFinger);
    }

    bool isHeld = false;
    PointerSource holder = PointerSource::Mouse;
    FingerId holderFinger;
};

}  // namespace tt
