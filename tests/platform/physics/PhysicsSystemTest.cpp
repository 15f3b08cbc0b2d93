// The scene's physics as components see it: bodies follow their objects, contacts reach the
// components of both objects with the other object and its tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CoreFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace tt::test {
namespace {

// Attached to an object to record what its contact callbacks receive. It keeps copies of the tags,
// in order of arrival, so a repeated contact shows up as a repeated entry and the log does not
// depend on the other object living on.
class ContactLog : public Component {
public:
    static constexpr const char* typeName = "ContactLog";
    const char* TypeName() const override { return typeName; }
    std::vector<std::string> triggers;    // tags of trigger volumes entered
    std::vector<std::string> collisions;  // tags of solid objects hit
    void OnTriggerEnter(SceneObject& other) override { triggers.push_back(other.tag); }
    void OnCollisionEnter(SceneObject& other) override { collisions.push_back(other.tag); }
};

struct PhysicsFixture : CoreFixture {
    // The physics system joins the scene before a test creates its objects.
    PhysicsFixture() { PhysicsSystem::AddTo(scene()); }

    // Creates a dynamic ball that logs its contacts. The object gets no tag, so others see it
    // under an empty one.
    SceneObject& Ball(Vec3 position) {
        SceneObject& ball = scene().CreateObject("ball");
        ball.localPosition = position;
        // This scale gives the sphere a radius of 0.25, which is why a ball on ground with its top
        // at y = 0 rests at y = 0.25.
        ball.localScale = {0.5f, 0.5f, 0.5f};
        auto& collider = ball.AddComponent<Collider>();
        collider.shape = "sphere";
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<ContactLog>();
        return ball;
    }
    SceneObject& Block(std::string tag, Vec3 position, Vec3 scale, bool isTrigger = false) {
        // Must come before the move below, which leaves the string unspecified; the same text
        // serves as the object's name and its tag.
        SceneObject& block = scene().CreateObject(tag);
        block.tag = std::move(tag);
        block.localPosition = position;
        block.localScale = scale;
        // No Rigidbody is added, so a block does not fall: it stays where the scene puts it.
        block.AddComponent<Collider>().isTrigger = isTrigger;
        return block;
    }
    void RunSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. A product such as 0.2 x 60 may come out
        // slightly below 12, and plain truncation would then lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
};

TEST_F(PhysicsFixture, ABallFallsOntoTheGroundAndReportsItOnce) {
    SceneObject& ground = Block("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& groundLog = ground.AddComponent<ContactLog>();
    SceneObject& ball = Ball({0, 3, 0});
    RunSeconds(2.0f);
    EXPECT_NEAR(ball.Position().y, 0.25f, 0.05f) << "resting on the ground";
    EXPECT_EQ(ball.GetComponent<ContactLog>()->collisions, (std::vector<std::string>{"Ground"}));
    // The single empty string is the ball's missing tag, so this checks one report and not an
    // absent one.
    EXPECT_EQ(groundLog.collisions, (std::vector<std::string>{""})) << "the ground hears of the ball too";
}

TEST_F(PhysicsFixture, ContinuousForceChangesVelocityByForceTimesStepOverMassOnce) {
    SceneObject& ball = Ball({0, 10, 0});
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    engine.RunFrame(0.02f);  // the body exists from this step on
    body.AddForce({0, 0, 500});
    // A frame of 0.02 s runs one physics step, so the result is 500 x 0.02 / 1 = 10.
    engine.RunFrame(0.02f);
    EXPECT_EQ(body.Velocity().z, 10.0f);
    engine.RunFrame(0.02f);
    EXPECT_EQ(body.Velocity().z, 10.0f) << "the force acts once";

    // A force added before the body exists waits for its first step.
    SceneObject& late = Ball({5, 10, 0});
    late.GetComponent<Rigidbody>()->SetUseGravity(false);
    // Called before any frame has created this ball's body. The gravity switch and the force are
    // both kept until then, and the first step gives 250 x 0.02 = 5.
    late.GetComponent<Rigidbody>()->AddForce({0, 0, 250});
    engine.RunFrame(0.02f);
    EXPECT_EQ(late.GetComponent<Rigidbody>()->Velocity().z, 5.0f);
}

// The volume spans z = -1 to 1. At 6 units/s the ball goes from z = -3 to about 3, and so leaves
// the volume completely before it turns round; otherwise there would be no second entry.
TEST_F(PhysicsFixture, TriggerEntryAndReEntryAreReportedEachTime) {
    Block("PlayerBox", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& ball = Ball({0, 0, -3});
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 6});
    RunSeconds(1.0f);  // through the volume and out the other side
    body.SetVelocity({0, 0, -6});
    RunSeconds(1.0f);  // back through it
    EXPECT_EQ(ball.GetComponent<ContactLog>()->triggers, (std::vector<std::string>{"PlayerBox", "PlayerBox"}));
    EXPECT_TRUE(ball.GetComponent<ContactLog>()->collisions.empty());
}

TEST_F(PhysicsFixture, ABallMadeATriggerPassesThroughAndCollidesOnceSolidAgain) {
    Block("ObstacleCube", {0, 0, 0}, {1, 1, 1});
    SceneObject& ball = Ball({0, 0, -2});
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    ball.GetComponent<Collider>()->SetTrigger(true);
    body.SetVelocity({0, 0, 4});
    RunSeconds(1.0f);
    EXPECT_GT(ball.Position().z, 1.0f) << "a trigger passes through solids";
    // The block is solid, but the ball is a trigger, so the meeting arrives through
    // OnTriggerEnter.
    EXPECT_EQ(ball.GetComponent<ContactLog>()->triggers, (std::vector<std::string>{"ObstacleCube"}));

    // The ball is at about z = 2 by now, past the block's far face at 0.5, so it does not turn
    // solid inside it.
    ball.GetComponent<Collider>()->SetTrigger(false);
    ball.localPosition = {0, 0, -2};  // moved by the logic: the body follows
    body.SetVelocity({0, 0, 4});
    RunSeconds(1.0f);
    EXPECT_LT(ball.Position().z, -0.5f) << "solid again, it is stopped by the block";
    // Only the second pass counts as a collision. The ball comes from z = -2 again and is stopped
    // with its centre near -0.75, a radius short of the block's face at -0.5.
    EXPECT_EQ(ball.GetComponent<ContactLog>()->collisions, (std::vector<std::string>{"ObstacleCube"}));
}

TEST_F(PhysicsFixture, ObjectsMovedByTheLogicPushBalls) {
    Block("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& pusher = Block("Block", {-3, 0.5f, 0}, {1, 1, 1});
    SceneObject& ball = Ball({0, 0.25f, 0});
    // Lets the bodies come into being and the ball settle before anything moves.
    RunSeconds(0.2f);
    // The block travels 6 units in 1 s and its front face ends at x = 3.5, so a ball starting at x
    // = 0 lies in its way. The 1.5 s run below outlasts the tween.
    scene().TweenLocalPosition(pusher, {3, 0.5f, 0}, 1.0f);
    RunSeconds(1.5f);
    EXPECT_GT(ball.Position().x, 2.0f) << "the moving block shoves the ball along";
}

TEST_F(PhysicsFixture, ObjectsMovedWithAParentPushBallsAndStillOnesStayPut) {
    Block("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& carrier = scene().CreateObject("Carrier");
    SceneObject& holder = scene().CreateObject("Holder", &carrier);
    SceneObject& pusher = Block("Block", {-3, 0.5f, 0}, {1, 1, 1});
    pusher.SetParent(&holder, true);
    SceneObject& still = Block("Block", {0, 0.5f, 4}, {1, 1, 1});
    SceneObject& ball = Ball({0, 0.25f, 0});
    SceneObject& resting = Ball({0, 1.25f, 4});
    RunSeconds(0.5f);
    const Vec3 restingBefore = resting.Position();
    scene().TweenLocalPosition(carrier, {6, 0, 0}, 1.0f);  // only the grandparent moves
    RunSeconds(1.5f);
    EXPECT_GT(ball.Position().x, 2.0f) << "the block follows its grandparent and shoves the ball";
    EXPECT_NEAR(resting.Position().x, restingBefore.x, 1e-4f) << "the ball on the still block stays";
    EXPECT_EQ(still.Position().x, 0.0f);
}

TEST_F(PhysicsFixture, DeactivatedAndDestroyedObjectsLeaveTheWorld) {
    PhysicsSystem* system = PhysicsSystem::Of(scene());
    SceneObject& ball = Ball({0, 5, 0});
    SceneObject& block = Block("Block", {0, 0, 0}, {1, 1, 1});
    // Objects get their bodies when a frame runs, not when they are created, so the count is read
    // after one. The same holds for deactivating and destroying below.
    engine.RunFrame(0.02f);
    EXPECT_EQ(system->World().BodyCount(), 2u);
    ball.SetActive(false);
    engine.RunFrame(0.02f);
    EXPECT_EQ(system->World().BodyCount(), 1u);
    const float heightWhileInactive = ball.Position().y;
    RunSeconds(0.5f);
    // Exact equality works because the ball has no body at all: with one, half a second of gravity
    // would have lowered it by more than a unit.
    EXPECT_EQ(ball.Position().y, heightWhileInactive) << "an inactive body does not move";
    ball.SetActive(true);
    // Reactivating the ball and destroying the block take effect in the same frame, so the body
    // count stays at 1: one body returns as the other leaves.
    block.Destroy();
    engine.RunFrame(0.02f);
    EXPECT_EQ(system->World().BodyCount(), 1u);
    EXPECT_EQ(system->ColliderCount(), 1u);
}

TEST_F(PhysicsFixture, CollidersThatComeAndGoInNumbersLeaveTheRestFollowedAndHeard) {
    PhysicsSystem* system = PhysicsSystem::Of(scene());
    Block("Ground", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<SceneObject*> row;
    for (int i = 0; i < 60; ++i) {
        row.push_back(
            &Block("Row" + std::to_string(i), {-18.0f + 0.6f * static_cast<float>(i), 3, 15}, {0.5f, 0.5f, 0.5f}, true));
    }
    SceneObject& ball = Ball({0, 0.25f, 0});
    auto& log = *ball.GetComponent<ContactLog>();
    RunSeconds(2.0f);  // everything still for long: the ball at rest, the row untouched
    ASSERT_TRUE(log.triggers.empty());

    // Most of the row goes at once, and a few more one frame at a time.
    for (int i = 0; i < 45; ++i) {
        row[static_cast<std::size_t>(i)]->Destroy();
    }
    engine.RunFrame(1.0f / 60.0f);
    for (int i = 45; i < 50; ++i) {
        row[static_cast<std::size_t>(i)]->Destroy();
        engine.RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(system->ColliderCount(), 12u);
    EXPECT_EQ(system->World().BodyCount(), 12u);

    // A survivor, still since it was made, is put over the ball by its own place: the body follows.
    row[55]->localPosition = {0, 0.5f, 0};
    RunSeconds(0.1f);
    EXPECT_EQ(log.triggers, (std::vector<std::string>{"Row55"}));
    // Another moves with a parent it is given, the parent then moved by its place.
    SceneObject& holder = scene().CreateObject("Holder");
    row[57]->SetParent(&holder, true);
    RunSeconds(0.1f);
    holder.localPosition = row[55]->localPosition - row[57]->localPosition;
    RunSeconds(0.1f);
    EXPECT_EQ(log.triggers, (std::vector<std::string>{"Row55", "Row57"}));

    // The ball is still written back and pushed after the entries closed up.
    ball.GetComponent<Rigidbody>()->AddForce({50, 0, 0});
    RunSeconds(0.5f);
    EXPECT_GT(ball.Position().x, 0.1f);

    // Moved off and, after a long rest, back over the ball: its bounds follow both times.
    row[55]->localPosition = {0, 6, 0};
    RunSeconds(2.0f);
    row[55]->localPosition = ball.Position() + Vec3{0, 0.25f, 0};
    RunSeconds(0.1f);
    EXPECT_EQ(log.triggers, (std::vector<std::string>{"Row55", "Row57", "Row55"}));
}

}  // namespace
}  // namespace tt::test
