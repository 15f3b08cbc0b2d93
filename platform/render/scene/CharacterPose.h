// Visible poses of a character or the shark, taken from the animation flags of the Animator on
// the same object and blended over a short time. Only the drawing moves: the objects' own
// transforms (the hand the ball is thrown from, the character's position) stay as the logic
// sets them, so poses never change play.
#pragma once

#include <array>
#include <string>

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
    /// Where the throwing arm's hand is drawn, relative to child "Hand" (characters only).
    Vec3 handOffset;
    /// 0..1: how far the arm is raised from hanging at the side to reaching for the hand.
    float armReach = 0.0f;
    /// The same for the other arm, which mirrors the throwing arm's hand across the body.
    float otherArmReach = 0.0f;
};

class CharacterPose : public Component {
public:
    static constexpr const char* typeName = "CharacterPose";
    const char* TypeName() const override { return typeName; }

    std::string style = "character";  ///< "character" or "shark"
    float blendTime = 0.12f;          ///< seconds to close most of the way to a new pose; 0 snaps

    /// The poses in the order of precedence: the first whose flag is set wins.
    enum class Pose { Failed, Won, Swimming, Thrown, Ready, Attacking, Idle };
    static constexpr std::size_t poseCount = 7;

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("style", style);
        visitor.Field("blendTime", blendTime);
    }
    void ValidateContent(ContentFaultReport& report) const override;
    void Start() override;
    void Update() override;

    /// The pose the flags ask for now.
    Pose Target() const { return target; }
    /// How much of each pose is in the blend; the weights add up to 1.
    float Weight(Pose pose) const { return weights[static_cast<std::size_t>(pose)]; }
    /// The blended placement of the figure for drawing.
    const PoseState& State() const { return state; }
    bool IsShark() const { return style == "shark"; }

    /// The placement one pose gives at `time` seconds of game time (the idle bob, the swim
    /// stroke and the victory hop move with it).
    static PoseState PoseAt(Pose pose, bool isShark, double time);

private:
    Pose ChoosePose() const;

    std::array<float, poseCount> weights{0, 0, 0, 0, 0, 0, 1};
    Pose target = Pose::Idle;
    PoseState state;
};

}  // namespace tt
