// The poses of a character and the shark from their animation flags, blended in over a short
// time and drawn through the scene view, on a figure built as content builds one.
#include <gtest/gtest.h>

#include "game/presentation/CharacterPose.h"
#include "platform/core/Animator.h"
#include "platform/render/RenderMath.h"
#include "platform/render/SceneViewFixture.h"

namespace tt::test {
namespace {

/// A character as content builds it: body, head and the hand the ball is thrown from.
struct Figure {
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    SceneObject* head = nullptr;
    SceneObject* hand = nullptr;
    Animator* animator = nullptr;
    CharacterPose* pose = nullptr;
};

struct PoseTest : SceneViewTest {
    Figure MakeFigure(const std::string& style = "character") {
        Figure f;
        f.root = &Object("Character", {0, 2.5f, 0});
        f.body = &Object("Body", {0, 0.8f, 0}, f.root);
        f.body->localScale = {0.7f, 0.8f, 0.7f};
        Mesh(*f.body, "capsule", {0.2f, 0.45f, 0.95f, 1});
        f.head = &Object("Head", {0, 1.85f, 0}, f.root);
        Mesh(*f.head, "sphere", {0.98f, 0.85f, 0.7f, 1});
        f.hand = &Object("Hand", {0, 1.5f, 0.6f}, f.root);
        f.animator = &f.root->AddComponent<Animator>();
        f.pose = &f.root->AddComponent<CharacterPose>();
        f.pose->style = style;
        return f;
    }

    /// Runs frames of 1/60 s for `seconds`.
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }

    const RenderMesh& MeshOfColour(float red) {
        for (const RenderMesh& mesh : frame.meshes) {
            if (std::abs(mesh.color.r - red) < 1e-4f && mesh.kind != MeshKind::Capsule) {
                return mesh;
            }
        }
        for (const RenderMesh& mesh : frame.meshes) {
            if (std::abs(mesh.color.r - red) < 1e-4f) {
                return mesh;
            }
        }
        ADD_FAILURE() << "no mesh of red " << red;
        return frame.meshes.front();
    }
};

TEST_F(PoseTest, FlagsChooseThePoseInOrderOfPrecedence) {
    Figure f = MakeFigure();
    scene().StartPending();
    using Pose = CharacterPose::Pose;
    struct Case {
        const char* what;
        std::vector<const char*> flags;
        Pose pose;
    };
    const Case cases[] = {
        {"nothing set", {}, Pose::Idle},
        {"aiming", {"isReady"}, Pose::Ready},
        {"released while still ready", {"isReady", "isThrown"}, Pose::Thrown},
        {"throw finished is idle again", {"isThrowingFinished"}, Pose::Idle},
        {"swimming", {"isSwimming"}, Pose::Swimming},
        {"winning beats swimming", {"isSwimming", "isWon"}, Pose::Won},
        {"failing beats all", {"isWon", "isFailed", "isReady"}, Pose::Failed},
        {"a shark flag means nothing to a character", {"isAttacked"}, Pose::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [flag, value] : f.animator->Flags()) {
            (void)value;
            f.animator->SetBool(flag, false);
        }
        for (const char* flag : c.flags) {
            f.animator->SetBool(flag, true);
        }
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(f.pose->Target(), c.pose);
    }
}

TEST_F(PoseTest, EyesBlinkNowAndThenAndAreOpenMostOfTheTime) {
    Figure f = MakeFigure();
    SceneObject& eye = Object("LeftEye", {-0.17f, 0.08f, 0.44f}, f.head);
    eye.localScale = {0.14f, 0.18f, 0.1f};
    Mesh(eye, "sphere", {0.1f, 0.1f, 0.14f, 1});
    scene().StartPending();
    int open = 0, shut = 0;
    for (int i = 0; i < 4 * 60; ++i) {
        engine.RunFrame(1.0f / 60.0f);
        Build();
        const float height = MeshOfColour(0.1f).scale.y;
        (height > 0.18f * 0.55f * 0.9f ? open : shut) += 1;
    }
    EXPECT_GE(shut, 1) << "a blink within four seconds";
    EXPECT_GT(open, shut * 10);
    EXPECT_FLOAT_EQ(eye.localScale.y, 0.18f) << "only the drawing blinks";
}

TEST_F(PoseTest, AFigureThatComesDownFastSquashesThenSpringsBack) {
    struct Case {
        const char* what;
        float fallPerFrame;  // units
        bool isSquashed;
    };
    const Case cases[] = {
        {"dropped into a box", 0.15f, true},  // 9 units a second
        {"stepping down slowly", 0.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Figure f = MakeFigure();
        scene().StartPending();
        engine.RunFrame(1.0f / 60.0f);
        for (int i = 0; i < 10; ++i) {
            f.root->localPosition.y -= c.fallPerFrame;
            engine.RunFrame(1.0f / 60.0f);
        }
        engine.RunFrame(1.0f / 60.0f);  // still: landed
        engine.RunFrame(1.0f / 60.0f);
        Build();
        const float landed = MeshOfColour(0.2f).scale.y;
        EXPECT_EQ(landed < 0.8f * 0.95f, c.isSquashed) << landed;
        Play(1.0);
        Build();
        EXPECT_NEAR(MeshOfColour(0.2f).scale.y, 0.8f, 0.8f * 0.01f) << "back to its own shape";
        f.root->Destroy();
        engine.RunFrame(1.0f / 60.0f);
    }
}

TEST_F(PoseTest, TheSharkAttacksOnItsFlag) {
    Figure f = MakeFigure("shark");
    scene().StartPending();
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(f.pose->Target(), CharacterPose::Pose::Idle);
    f.animator->SetBool("isAttacked", true);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(f.pose->Target(), CharacterPose::Pose::Attacking);
    Play(0.5);
    Build();
    // Raised out of the water, and no arms on a shark.
    EXPECT_GT(MeshOfColour(0.2f).position.y, 2.5f + 0.8f + 0.3f);
    EXPECT_EQ(frame.meshes.size(), 2u);
}

TEST_F(PoseTest, APoseBlendsInOverAShortTimeAndOnlyTheDrawingMoves) {
    Figure f = MakeFigure();
    scene().StartPending();
    engine.RunFrame(1.0f / 60.0f);
    const Vec3 handBefore = f.hand->Position();
    const Vec3 bodyBefore = f.body->Position();

    f.animator->SetBool("isSwimming", true);
    engine.RunFrame(1.0f / 60.0f);
    const float early = f.pose->Weight(CharacterPose::Pose::Swimming);
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.5f);  // not a snap
    Play(0.6);
    EXPECT_GT(f.pose->Weight(CharacterPose::Pose::Swimming), 0.98f);
    float sum = 0.0f;
    for (std::size_t i = 0; i < CharacterPose::poseCount; ++i) {
        sum += f.pose->Weight(static_cast<CharacterPose::Pose>(i));
    }
    EXPECT_NEAR(sum, 1.0f, 1e-4f);

    Build();
    // Lying forward: the body's long axis is near horizontal and points along +z.
    const RenderMesh& body = MeshOfColour(0.2f);
    const Vec3 along = body.rotation.Up();
    EXPECT_LT(std::abs(along.y), 0.35f);
    EXPECT_GT(along.z, 0.9f);
    // The logic's objects stay where it put them (the ball is thrown from the real hand).
    ExpectNear(f.hand->Position(), handBefore);
    ExpectNear(f.body->Position(), bodyBefore);
}

TEST_F(PoseTest, ArmsReachForTheHandWhenAimingAndHangWhenIdle) {
    Figure f = MakeFigure();
    scene().StartPending();
    engine.RunFrame(1.0f / 60.0f);
    Build();
    // Two arms and two fists beside body and head.
    ASSERT_EQ(frame.meshes.size(), 6u);
    const auto fists = [&] {
        std::vector<Vec3> found;
        for (const RenderMesh& mesh : frame.meshes) {
            if (mesh.kind == MeshKind::Sphere && mesh.scale.x < 0.3f) {
                found.push_back(mesh.position);
            }
        }
        return found;
    };
    ASSERT_EQ(fists().size(), 2u);
    for (Vec3 fist : fists()) {
        EXPECT_LT(fist.y, 2.5f + 1.2f) << "idle arms hang";
    }

    f.animator->SetBool("isReady", true);
    Play(0.6);
    Build();
    const std::vector<Vec3> aiming = fists();
    ASSERT_EQ(aiming.size(), 2u);
    // The throwing fist is on the ball at the hand; the other still hangs.
    EXPECT_LT(Distance(aiming[0], f.hand->Position()), 0.2f);
    EXPECT_LT(aiming[1].y, 2.5f + 1.2f);
}

}  // namespace
}  // namespace tt::test
