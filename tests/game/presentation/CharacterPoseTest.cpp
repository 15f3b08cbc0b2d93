// The poses of a character and the shark from their animation flags, blended in over a short
// time and drawn through the scene view, on a figure built as content builds one.
#include <gtest/gtest.h>

#include <functional>

#include "game/presentation/CharacterPose.h"
#include "platform/core/Animator.h"
#include "platform/render/RenderMath.h"
#include "platform/render/SceneViewFixture.h"

namespace tt::test {
namespace {

/// A character as content builds it: body, head and the hand the ball is thrown from; with
/// limbs, arms on the body and legs at the hips, each ended by a sphere of its own colour.
struct Figure {
    // Root of the figure. It carries the Animator and the CharacterPose, and the body, head, hand
    // and legs are its direct children.
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    SceneObject* head = nullptr;
    SceneObject* hand = nullptr;
    // In the order left arm, right arm, left leg, right leg; empty when the figure is built
    // without limbs.
    std::vector<SceneObject*> limbs;
    Animator* animator = nullptr;
    CharacterPose* pose = nullptr;
};

// The red channels that tell the drawn parts apart.
constexpr float leftHandRed = 0.61f, rightHandRed = 0.62f, headRed = 0.98f;
// Height at which MakeFigure puts the root; the height limits in the limb test are measured from
// it.
constexpr float standingY = 2.5f;
// World height of the arm joints: root 2.5, body 0.8 above it, joint 0.55 above that, so 3.85. It
// must follow the offsets in MakeFigure.
constexpr float shoulderY = standingY + 0.8f + 0.55f;

// Builds figures and reads back what was drawn. A test starts the scene, runs frames so that the
// pose advances, and calls Build before MeshOfColour, which looks only at the meshes of the frame.
struct PoseTest : SceneViewTest {
    // The style is set straight after the component is added, so it is in place before the caller
    // runs scene().StartPending() and the first frame.
    Figure MakeFigure(const std::string& style = "character", bool hasLimbs = false) {
        Figure f;
        f.root = &Object("Character", {0, standingY, 0});
        f.body = &Object("Body", {0, 0.8f, 0}, f.root);
        // This scale passes on to the body's children, so the arm joints divide by it: a joint at
        // y 0.55 / 0.8 ends up 0.55 above the body's centre. Their x is not divided, so the
        // shoulders stand 0.55 x 0.7 = 0.385 to each side.
        f.body->localScale = {0.7f, 0.8f, 0.7f};
        Mesh(*f.body, "capsule", {0.2f, 0.45f, 0.95f, 1});
        f.head = &Object("Head", {0, 1.85f, 0}, f.root);
        Mesh(*f.head, "sphere", {headRed, 0.85f, 0.7f, 1});
        f.hand = &Object("Hand", {0, 1.5f, 0.6f}, f.root);
        if (hasLimbs) {
            // The arms hang from the shoulders, in the body's scaled units.
            const struct {
                const char* name;
                SceneObject* parent;
                Vec3 joint;
                float red;
            } limbs[] = {{"LeftArm", f.body, {-0.55f, 0.55f / 0.8f, 0}, leftHandRed},
                         {"RightArm", f.body, {0.55f, 0.55f / 0.8f, 0}, rightHandRed},
                         {"LeftLeg", f.root, {-0.16f, 0.5f, 0}, 0.63f},
                         {"RightLeg", f.root, {0.16f, 0.5f, 0}, 0.64f}};
            for (const auto& limb : limbs) {
                SceneObject& joint = Object(limb.name, limb.joint, limb.parent);
                // Undoes the body's scale for the arms, so the end sphere hangs 0.58 world units
                // below the shoulder and stays round. The root is unscaled, so the legs need no
                // correction.
                joint.localScale = limb.parent == f.body ? Vec3{1 / 0.7f, 1 / 0.8f, 1 / 0.7f} : Vec3::One();
                Mesh(Object("End", {0, -0.58f, 0}, &joint), "sphere", {limb.red, 0.5f, 0.5f, 1});
                f.limbs.push_back(&joint);
            }
        }
        f.animator = &f.root->AddComponent<Animator>();
        f.pose = &f.root->AddComponent<CharacterPose>();
        f.pose->style = style;
        return f;
    }

    /// Sets `flags` and clears every other.
    static void SetOnly(Animator& animator, const std::vector<const char*>& flags) {
        // Clearing comes before setting, so a flag that was already on and is wanted again ends up
        // on.
        for (const auto& [flag, value] : animator.Flags()) {
            (void)value;
            animator.SetBool(flag, false);
        }
        for (const char* flag : flags) {
            animator.SetBool(flag, true);
        }
    }

    /// Runs frames of 1/60 s for `seconds`.
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.3 s gives 18 frames and 1.0 / 60.0 gives
        // one. Plain truncation could lose a frame when the product falls just under a whole
        // number.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }

    // Finds a drawn part by its red channel, to within 1e-4. Any other shape is preferred to a
    // capsule; the second pass accepts capsules, which is how the body's 0.2 is found.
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
        // A missing colour fails the test but lets it run on with the first mesh, so the frame
        // must hold at least one.
        ADD_FAILURE() << "no mesh of red " << red;
        return frame.meshes.front();
    }
};

// One figure goes through all the cases. Target gives the chosen pose, not the blended one, so a
// single frame after setting the flags is enough.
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
        SetOnly(*f.animator, c.flags);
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
        // The eye counts as open when drawn taller than 0.18 x 0.55 x 0.9 = 0.0891, about half its
        // full height.
        const float height = MeshOfColour(0.1f).scale.y;
        (height > 0.18f * 0.55f * 0.9f ? open : shut) += 1;
    }
    EXPECT_GE(shut, 1) << "a blink within four seconds";
    // Of the 240 frames, at most 21 may be shut: 219 open is more than 210, while 218 would not be
    // more than 220.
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
            // The root is moved before each frame, so the pose sees the fall as a change of height
            // between frames: ten frames at 0.15 make 1.5 units.
            f.root->localPosition.y -= c.fallPerFrame;
            engine.RunFrame(1.0f / 60.0f);
        }
        engine.RunFrame(1.0f / 60.0f);  // still: landed
        engine.RunFrame(1.0f / 60.0f);
        Build();
        const float landed = MeshOfColour(0.2f).scale.y;
        // Squashed means drawn lower than 0.8 x 0.95 = 0.76. Comparing with the flag also makes
        // the slow case fail if it squashes.
        EXPECT_EQ(landed < 0.8f * 0.95f, c.isSquashed) << landed;
        Play(1.0);
        Build();
        EXPECT_NEAR(MeshOfColour(0.2f).scale.y, 0.8f, 0.8f * 0.01f) << "back to its own shape";
        // The next case builds a figure with the same colours, and MeshOfColour returns the first
        // match, so this one has to be gone by then.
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
    // Raised out of the water.
    EXPECT_GT(MeshOfColour(0.2f).position.y, 2.5f + 0.8f + 0.3f);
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
    // The weights are shares of one whole, so they are summed over every pose, including those
    // that have faded out.
    for (std::size_t i = 0; i < CharacterPose::poseCount; ++i) {
        sum += f.pose->Weight(static_cast<CharacterPose::Pose>(i));
    }
    EXPECT_NEAR(sum, 1.0f, 1e-4f);

    Build();
    // Lying forward: the body's long axis is near horizontal and points along +z.
    const RenderMesh& body = MeshOfColour(0.2f);
    // The capsule's long axis is its local up, which is (0, 1, 0) for an upright body. The limits
    // allow about 20 degrees of tilt from the horizontal.
    const Vec3 along = body.rotation.Up();
    EXPECT_LT(std::abs(along.y), 0.35f);
    EXPECT_GT(along.z, 0.9f);
    // The logic's objects stay where it put them (the ball is thrown from the real hand).
    ExpectNear(f.hand->Position(), handBefore);
    ExpectNear(f.body->Position(), bodyBefore);
}

// The steps run in order on the same figure, and each blends on from where the last one ended. The
// release is only meaningful straight after the aiming step, so reordering them changes what is
// checked.
TEST_F(PoseTest, LimbsWindUpAndReleaseWithTheThrowAndTakeTheWinAndFailPoses) {
    Figure f = MakeFigure("character", true);
    scene().StartPending();
    engine.RunFrame(1.0f / 60.0f);
    // Copies taken before any flag is set, to compare with the limbs after all the poses have
    // played.
    std::vector<std::pair<Vec3, Quat>> authored;
    for (const SceneObject* limb : f.limbs) {
        authored.emplace_back(limb->localPosition, limb->localRotation);
    }
    const Vec3 handBefore = f.hand->Position();
    const float headY = standingY + 1.85f;

    struct Drawn {
        Vec3 left, right, head;
    };
    struct Step {
        const char* what;
        std::vector<const char*> flags;
        double seconds;  // played with these flags before the check
        std::function<void(const Drawn&)> check;
    };
    const Step steps[] = {
        {"idle: both hands hang at the sides",
         {},
         0.5,
         [&](const Drawn& d) {
             // A hand hanging straight down is at 3.85 - 0.58 = 3.27, under the limit of 3.45.
             EXPECT_LT(d.right.y, shoulderY - 0.4f);
             EXPECT_LT(d.left.y, shoulderY - 0.4f);
         }},
        {"aiming: the throwing arm wound up over the head, the free hand on the ball",
         {"isReady"},
         0.3,
         [&](const Drawn& d) {
             // The head is at 4.35 and a vertical arm reaches 3.85 + 0.58 = 4.43, so with the body
             // at rest the arm has to point almost straight up.
             EXPECT_GT(d.right.y, headY);
             EXPECT_LT(d.right.z, 0.05f) << "not yet in front";
             // The ball's hand is about 0.73 from the left shoulder and the arm is 0.58 long, so
             // about 0.15 stays open even when it points right at it.
             EXPECT_LT(Distance(d.left, f.hand->Position()), 0.35f);
         }},
        {"the frame of the release: still up and back as the ball leaves",
         {"isReady", "isThrown"},
         1.0 / 60.0,
         [&](const Drawn& d) {
             // Only one frame has passed since isThrown was set, so the blend has barely left the
             // wind-up and the hand must still be above 4.25.
             EXPECT_GT(d.right.y, shoulderY + 0.4f);
             EXPECT_LT(d.right.z, 0.2f);
         }},
        {"the follow-through: over the top and forward, the free arm back",
         {"isReady", "isThrown"},
         0.3,
         [&](const Drawn& d) {
             EXPECT_GT(d.right.z, 0.25f);
             EXPECT_LT(d.right.y, shoulderY);
             EXPECT_LT(d.left.z, -0.1f);
         }},
        {"the throw over: idle again",
         {"isThrowingFinished"},
         0.6,
         [&](const Drawn& d) { EXPECT_LT(d.right.y, shoulderY - 0.4f); }},
        {"won: both hands up beside the head",
         {"isWon"},
         0.6,
         [&](const Drawn& d) {
             // Measured from the head as drawn, not from headY, because a pose may move the head
             // too.
             EXPECT_GT(d.right.y, d.head.y - 0.1f);
             EXPECT_GT(d.left.y, d.head.y - 0.1f);
             // The shoulders are only 0.77 apart at rest, so arms raised straight up would not
             // pass; they have to spread.
             EXPECT_GT(d.right.x - d.left.x, 0.8f) << "up and apart";
         }},
        {"failed: slumped, the head hanging low, the hands dangling",
         {"isFailed"},
         0.6,
         [&](const Drawn& d) {
             EXPECT_LT(d.head.y, headY - 0.15f);
             EXPECT_LT(d.right.y, shoulderY - 0.4f);
             EXPECT_LT(d.left.y, shoulderY - 0.4f);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        SetOnly(*f.animator, step.flags);
        Play(step.seconds);
        Build();
        step.check(
            {MeshOfColour(leftHandRed).position, MeshOfColour(rightHandRed).position, MeshOfColour(headRed).position});
    }

    // Only the drawing moved: the limbs and the hand the ball leaves from are where content put them.
    for (std::size_t i = 0; i < f.limbs.size(); ++i) {
        ExpectNear(f.limbs[i]->localPosition, authored[i].first);
        const Quat& now = f.limbs[i]->localRotation;
        const Quat& was = authored[i].second;
        // The absolute dot product of two unit quaternions is 1 for equal rotations, also when one
        // is the negated form of the other. The limit allows about half a degree.
        EXPECT_GT(std::abs(now.x * was.x + now.y * was.y + now.z * was.z + now.w * was.w), 0.99999f) << f.limbs[i]->name;
    }
    ExpectNear(f.hand->Position(), handBefore);
}

TEST_F(PoseTest, SwimmingHandsTakeTurnsReachingAhead) {
    Figure f = MakeFigure("character", true);
    scene().StartPending();
    f.animator->SetBool("isSwimming", true);
    // Lets the swimming pose blend in almost fully, so the counts below are of the stroke and not
    // of the change from idle.
    Play(0.6);
    int rightAhead = 0, leftAhead = 0;
    for (int i = 0; i < 100; ++i) {  // a whole stroke of each arm
        engine.RunFrame(1.0f / 60.0f);
        Build();
        const float head = MeshOfColour(headRed).position.z;
        const float right = MeshOfColour(rightHandRed).position.z;
        const float left = MeshOfColour(leftHandRed).position.z;
        // A frame counts only when one hand is ahead of the drawn head and the other behind it;
        // with both on the same side it counts for neither. Arms moving together would therefore
        // leave both counts at zero.
        rightAhead += right > head && left < head ? 1 : 0;
        leftAhead += left > head && right < head ? 1 : 0;
    }
    EXPECT_GT(rightAhead, 10);
    EXPECT_GT(leftAhead, 10);
}

}  // namespace
}  // namespace tt::test
