// The player's character: pointer aiming and throwing, the camera target, the water's rise, and
// the outcome of the race. The route, clearing and progression rules it shares with the
// opponents are in CharacterCore; here are the player's own: the combo, the swimming mirror, the
// TNT's sound and haptic, and a ball used up by the TNT it sets off.
#pragma once

#include <string>
#include <vector>

#include "game/player/CharacterCore.h"
#include "game/player/DrawTrajectory.h"

namespace tt {

class PlayerParent;

class PlayerController : public CharacterCore {
public:
    static constexpr const char* typeName = "PlayerController";
    const char* TypeName() const override { return typeName; }

    ComponentRef<PlayerParent> playerParent;
    std::vector<ComponentRef<Ball>> allThrownBalls;
    int comboCount = 0;
    bool isSwimming = false;

    PlayerController() : CharacterCore({DropX::World, true}) {}

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// The character's state, the combo, the swim and which character of the siblings it is.
    void DescribeState(StateWriter& out) const override;
    void Update() override;

    /// Once, at start-up, after the character has been activated.
    void InitPlayer();
    void ThrowBall();
    void SetNickname(const std::string& nickName);

    // Outcome
    void SetVictoryCase();
    void SetFailCase();

    std::vector<Box>& Route() override;
    using CharacterCore::Route;

private:
    void ControlInput();
    void FollowPlayerWithCam();
    /// The force a drag of `drag` pixels throws with from the current box: (dx, 2.85 dy, dy),
    /// normalised but in preview levels, times the throw force. The preview shows the same.
    Vec3 ThrowForceFor(Vec3 drag) const;
    /// What a ball thrown now can land on: the current box, its column and the ground.
    std::vector<DrawTrajectory::Block> LandingBlocks() const;
    /// A press while no ball can be thrown: a small sign that it readied nothing.
    void SignEmptyPress();

    float SwimSpeed() const override;
    const std::vector<float>& StackForces() const override;
    const TemplateRef& BallTemplate() const override;
    int OwnerIndex() const override { return 0; }
    void OnBallCollected() override { ++comboCount; }
    void SetSwimming(bool isOn) override;
    void OnTntExploded() override;
    /// A box is cleared and the character dives to swim to the next.
    void OnSetOff() override;
    void OnNewBall(Ball& ball) override;
};

}  // namespace tt
