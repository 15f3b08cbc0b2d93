// Visible poses of a character or the shark, taken from the animation flags of the Animator on
// the same object and blended over a short time, for the renderer to draw: the whole figure,
// its body and head, and the limbs that hang from its shoulders and hips (the wind-up and
// release of a throw, the strokes of a swim, a victory hop with arms up, a slump on a loss).
// Only the drawing moves: the hand the ball is thrown from and the character's position stay as
// the logic sets them, so poses never change play.
#pragma once

#include <array>
#include <string>

#include "platform/render/scene/FigurePose.h"

namespace tt {

class CharacterPose : public FigurePose {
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
    bool IsShark() const { return style == "shark"; }

    /// The placement one pose gives at `time` seconds of game time, `since` seconds after it
    /// was taken (the wind-up and the release of a throw run on that), with the free arm's
    /// angles `holdBall` where it holds the ball while aiming (the idle bob, the swim stroke
    /// and the victory hop move with `time`).
    static PoseState PoseAt(Pose pose, bool isShark, double time, float since = 1.0f, Vec3 holdBall = {-70.0f, 0.0f, 0.0f});
    /// The euler angles that swing a limb hanging along -y so that it points along `direction`.
    static Vec3 AnglesToward(Vec3 direction);

    /// How open the eyes are at `time` for a figure whose blinks start `phase` seconds in:
    /// a quick blink every few seconds.
    static float EyeOpenAt(double time, float phase);
    /// The squash `since` seconds after landing at `impact` (0..1): flattened at once, then
    /// a springy stretch dying away.
    static float SquashAfterLanding(float since, float impact);

private:
    Pose ChoosePose() const;
    Vec3 FindHoldBall() const;
    void FollowLandings(float dt);

    std::array<float, poseCount> weights{0, 0, 0, 0, 0, 0, 1};
    Pose target = Pose::Idle;
    float sinceTarget = 0.0f;  // seconds since the flags last asked for another pose
    Vec3 holdBall{-70.0f, 0.0f, 0.0f};
    float blinkPhase = 0.0f;
    float lastY = 0.0f;
    float fallSpeed = 0.0f;  // units a second, downwards, in the last frame
    float sinceLanding = 1e9f;
    float landingImpact = 0.0f;
};

}  // namespace tt
