// A ball's owner and flags, and what its contacts do: collected in a box, clearing an
// obstacle or TNT block of its thrower, ending the player's combo on the ground, a bounce
// sound on blocking objects.
#pragma once

#include "platform/core/Component.h"

namespace tt {

class CharacterCore;

/// A thrown ball is made from `ball`: its top object needs a Rigidbody, a Collider and a Ball.
void ValidateBallTemplate(const TemplateRef& ball, const char* field, ContentFaultReport& report);

class Ball : public Component {
public:
    static constexpr const char* typeName = "Ball";
    const char* TypeName() const override { return typeName; }

    int ownerIndex = 0;
    bool isThrown = false;
    bool isCollected = false;

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("ownerIndex", ownerIndex);
        visitor.Field("isThrown", isThrown);
        visitor.Field("isCollected", isCollected);
    }

    /// Its owner, place and motion, and where it is in its cycle.
    void DescribeState(StateWriter& out) const override;
    void OnTriggerEnter(SceneObject& other) override;
    void OnCollisionEnter(SceneObject& other) override;

    bool IsBlockedOnce() const { return isBlockedOnce; }
    bool IsComboCountResetted() const { return isComboCountResetted; }

private:
    void SetPlayerLevelAction(SceneObject& other);
    void SetOpponentLevelAction(SceneObject& other);
    /// The ball counts for `owner` (MoveAhead or RiseStack by the level's type) and lies in the box.
    void CountFor(CharacterCore* owner, SceneObject& other);
    void ParentUnderBox(SceneObject& other);

    bool isBlockedOnce = false;
    bool isComboCountResetted = false;
};

}  // namespace tt
