// A computer-controlled opponent: its own route, scripted press and release points and a paced
// throw cycle. The route, clearing and progression rules it shares with the player are in
// CharacterCore; an opponent keeps its ball after setting off a TNT block, keeps obstacles' local
// x as they drop, and ends its throw pose when it sets off for the next box.
#pragma once

#include <vector>

#include "game/player/CharacterCore.h"

namespace tt {

class AIController : public CharacterCore {
public:
    static constexpr const char* typeName = "AIController";
    const char* TypeName() const override { return typeName; }

    // Settings
    float attackWaitingTimeOffset = 1.0f;
    TemplateRef ballPrefab;
    std::vector<Vec3> firstPoints;
    std::vector<Vec3> lastPoints;
    bool isSuper = false;
    float runningSpeed = 5.0f;
    std::vector<Box> boxes;
    std::vector<float> stackForces;

    // State
    int opponentIndex = 0;
    bool isInputEntered = false;

    AIController() : CharacterCore({DropX::Local, false}) {}

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// The character's state, its owner index and its input state.
    void DescribeState(StateWriter& out) const override;
    void Start() override;
    void Update() override;

    /// One throw cycle: wait, aim, wait, release.
    Routine ControlInput();
    /// Carries out a pending release.
    void ThrowBall();
    void ThrowFuncSetter() { ThrowBall(); }

    /// Wins the race when the route is complete and the race still open.
    void SetVictoryCase();
    /// Takes the failure pose when another character has won.
    void SetFailCase() { TakeEndPose("isFailed"); }

    std::vector<Box>& Route() override { return boxes; }
    using CharacterCore::Route;

private:
    float SwimSpeed() const override { return runningSpeed; }
    const std::vector<float>& StackForces() const override { return stackForces; }
    const TemplateRef& BallTemplate() const override { return ballPrefab; }
    int OwnerIndex() const override { return opponentIndex; }
    void OnSetOff() override;
    /// Heard from where the opponent stands, fainter than the player's own.
    void OnTntExploded() override;
    void OnThrowCycleEnded() override { isInputEntered = false; }
};

}  // namespace tt
