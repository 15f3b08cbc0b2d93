// A figure drawn in a pose: extra placements of the whole object and of its children "Body"
// and "Head" on top of their authored transforms, a squash of the whole, eyes opened or shut,
// and, for a figure with arms, two arms drawn from the shoulders towards the hand. Only the drawing moves: the objects' own transforms
// stay as the logic sets them. What pose to take is the owner's business (a subclass sets it).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace tt {

/// An extra placement of one part, on top of its authored local transform.
struct PartPose {
    Vec3 offset;  ///< local units of the posed object
    Vec3 euler;   ///< degrees, applied after the authored rotation
};

/// Where the posed object and its parts are drawn this frame.
struct PoseState {
    PartPose root;  ///< the whole figure, about the object's origin
    PartPose body;  ///< child "Body"
    PartPose head;  ///< child "Head"
    /// Where the throwing arm's hand is drawn, relative to child "Hand" (figures with arms).
    Vec3 handOffset;
    /// 0..1: how far the arm is raised from hanging at the side to reaching for the hand.
    float armReach = 0.0f;
    /// The same for the other arm, which mirrors the throwing arm's hand across the body.
    float otherArmReach = 0.0f;
    /// Squash (positive: flatter and wider) or stretch (negative) of the whole figure about
    /// its origin, keeping its volume roughly.
    float squash = 0.0f;
    /// 0..1: how open the eyes (descendants "LeftEye" and "RightEye") are drawn; 0 shut.
    float eyeOpen = 1.0f;
};

class FigurePose : public Component {
public:
    /// The placement of the figure for drawing this frame.
    const PoseState& State() const { return state; }
    /// Whether arms are drawn from the shoulders to the hand.
    bool HasArms() const { return hasArms; }

protected:
    PoseState state;
    bool hasArms = true;
};

}  // namespace tt
