// The scene-to-frame adapter on small scenes built here: placements through the hierarchy,
// what is skipped, the camera, water, lines, labels in the world and on screen, bursts, and
// the poses of figures.
#include <gtest/gtest.h>

#include "platform/core/Animator.h"
#include "platform/core/CoreFixture.h"
#include "platform/render/RenderMath.h"
#include "platform/render/SceneView.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/CharacterPose.h"
#include "platform/render/scene/DecalProjector.h"
#include "platform/render/scene/GradientBackground.h"
#include "platform/render/scene/LineRenderer.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleEffect.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

struct SceneViewTest : CoreFixture {
    RenderFrame frame;

    RenderFrame& Build(float aspect = 0.5f) {
        scene().StartPending();
        SceneViewOptions options;
        options.aspect = aspect;
        BuildSceneFrame(scene(), options, frame);
        return frame;
    }

    SceneObject& Object(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& object = scene().CreateObject(name, parent);
        object.localPosition = position;
        return object;
    }

    MeshRenderer& Mesh(SceneObject& object, const std::string& kind, ColorRgba color = ColorRgba::White()) {
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        mesh.mesh = kind;
        mesh.color = color;
        return mesh;
    }
};

TEST_F(SceneViewTest, MeshesTakeTheWorldPlacementTheSceneGivesThem) {
    SceneObject& parent = Object("Parent", {1, 2, 3});
    parent.localRotation = Quat::Euler(0, 90, 0);
    parent.localScale = {2, 2, 2};
    SceneObject& child = Object("Child", {1, 0, 0}, &parent);
    child.localScale = {1, 3, 1};
    MeshRenderer& mesh = Mesh(child, "sphere", {0.1f, 0.2f, 0.3f, 1});
    mesh.offset = {0, 1, 0};
    mesh.scale = {0.5f, 0.5f, 0.5f};
    mesh.castsShadow = true;

    const RenderFrame& built = Build();
    ASSERT_EQ(built.meshes.size(), 1u);
    const RenderMesh& drawn = built.meshes[0];
    EXPECT_EQ(drawn.kind, MeshKind::Sphere);
    // The mesh offset is in the object's own scaled space, like a child at that point.
    SceneObject& probe = Object("Probe", {0, 1, 0}, &child);
    ExpectNear(drawn.position, probe.Position());
    EXPECT_TRUE(drawn.rotation.IsSameRotation(child.Rotation()));
    ExpectNear(drawn.scale, {1, 3, 1});
    EXPECT_TRUE(drawn.castsShadow);
    EXPECT_FLOAT_EQ(drawn.color.b, 0.3f);
}

TEST_F(SceneViewTest, InactiveAndDestroyedObjectsAndTheirChildrenAreLeftOut) {
    struct Case {
        const char* what;
        bool isActive;
        bool isDestroyed;
        std::size_t meshes;
    };
    const Case cases[] = {
        {"shown", true, false, 2},
        {"hidden parent hides the child", false, false, 0},
        {"destroyed this frame is gone already", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.LoadScene("Fresh");
        SceneObject& parent = Object("Parent", {});
        Mesh(parent, "box");
        Mesh(Object("Child", {0, 1, 0}, &parent), "box");
        parent.SetActive(c.isActive);
        if (c.isDestroyed) {
            parent.Destroy();
        }
        EXPECT_EQ(Build().meshes.size(), c.meshes);
    }
}

TEST_F(SceneViewTest, CameraSetsTheViewTheBackgroundAndTheFog) {
    SceneObject& object = Object("Main Camera", {0, 10, -10});
    object.localRotation = Quat::Euler(30, 0, 0);
    Camera& camera = object.AddComponent<Camera>();
    camera.backgroundColor = {0.9f, 0.5f, 0.1f, 1};
    camera.fieldOfView = 50;
    // A second camera does not take over.
    Object("Other", {5, 5, 5}).AddComponent<Camera>();

    RenderFrame& built = Build();
    ExpectNear(built.camera.position, {0, 10, -10});
    EXPECT_TRUE(built.camera.rotation.IsSameRotation(Quat::Euler(30, 0, 0)));
    EXPECT_FLOAT_EQ(built.camera.fieldOfViewY, 50);
    EXPECT_FALSE(built.camera.isSkyClear);
    EXPECT_FLOAT_EQ(built.camera.background.g, 0.5f);
    EXPECT_FLOAT_EQ(built.light.fogColor.r, 0.9f);

    camera.SetClearToSky(true);
    Build();
    EXPECT_TRUE(built.camera.isSkyClear);
    EXPECT_FLOAT_EQ(built.light.fogColor.r, built.camera.skyHorizon.r);
}

TEST_F(SceneViewTest, WaterMeshesBecomeWaterSurfacesOfThePlanesSize) {
    SceneObject& ocean = Object("Ocean", {0, 1, 60});
    ocean.localScale = {20, 1, 30};
    MeshRenderer& mesh = Mesh(ocean, "plane", {0.1f, 0.45f, 0.75f, 0.75f});
    mesh.isWater = true;

    const RenderFrame& built = Build();
    EXPECT_TRUE(built.meshes.empty());
    ASSERT_EQ(built.waters.size(), 1u);
    ExpectNear(built.waters[0].position, {0, 1, 60});
    EXPECT_FLOAT_EQ(built.waters[0].size.x, 200.0f);
    EXPECT_FLOAT_EQ(built.waters[0].size.z, 300.0f);
    EXPECT_FLOAT_EQ(built.waters[0].color.a, 0.75f);
}

TEST_F(SceneViewTest, DecalsTakeTheirObjectsPlacementTimesTheirSizeAndNeedAPicture) {
    SceneObject& box = Object("Box", {1, 2, 3});
    box.localScale = {2, 2, 2};
    SceneObject& holder = Object("Number", {0, 0.5f, 0.5f}, &box);
    holder.localRotation = Quat::Euler(0, 180, 0);
    DecalProjector& decal = holder.AddComponent<DecalProjector>();
    decal.texture = AssetPath{"images/one.png", "/content/images/one.png"};
    decal.size = {0.5f, 0.5f, 0.25f};
    decal.color = {1, 1, 1, 0.8f};
    decal.offsetDistance = 0.0004f;
    Object("Blank", {0, 0, 0}).AddComponent<DecalProjector>();

    const RenderFrame& built = Build();
    ASSERT_EQ(built.decals.size(), 1u);
    const RenderDecal& drawn = built.decals[0];
    ExpectNear(drawn.position, {1, 3, 4});
    EXPECT_TRUE(drawn.rotation.IsSameRotation(Quat::Euler(0, 180, 0)));
    ExpectNear(drawn.size, {1, 1, 0.5f});
    EXPECT_EQ(drawn.texture, "/content/images/one.png");
    EXPECT_FLOAT_EQ(drawn.color.a, 0.8f);
    EXPECT_FLOAT_EQ(drawn.offsetDistance, 0.0004f);
}

TEST_F(SceneViewTest, TheFirstActiveGradientBackgroundIsTheFramesBackground) {
    SceneObject& hidden = Object("Hidden", {0, 0, 0});
    hidden.AddComponent<GradientBackground>().SetKeys({{{1, 0, 0, 1}, 0}}, {});
    hidden.SetActive(false);
    GradientBackground& shown = Object("Shown", {0, 0, 0}).AddComponent<GradientBackground>();
    shown.SetKeys({{{0, 1, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
    Object("Second", {0, 0, 0}).AddComponent<GradientBackground>().SetKeys({{{1, 1, 1, 1}, 0}}, {});

    EXPECT_EQ(Build().background, shown.gradient);
    shown.Object().SetActive(false);
    EXPECT_EQ(Build().background.colorKeys.size(), 1u);
    EXPECT_FLOAT_EQ(frame.background.colorKeys[0].color.r, 1.0f);
}

TEST_F(SceneViewTest, LinesNeedTwoPointsAndKeepTheirLook) {
    LineRenderer& line = Object("Line", {4, 4, 4}).AddComponent<LineRenderer>();
    line.SetPositions({{0, 1, 0}});
    EXPECT_TRUE(Build().lines.empty());

    line.SetPositions({{0, 1, 0}, {0, 2, 1}, {0, 2.5f, 2}});
    line.width = 0.2f;
    const RenderFrame& built = Build();
    ASSERT_EQ(built.lines.size(), 1u);
    // Points are world positions already: the object's own place does not move them.
    ExpectNear(built.lines[0].points[1], {0, 2, 1});
    EXPECT_EQ(built.lines[0].points.size(), 3u);
    EXPECT_TRUE(built.lines[0].isDotted);
    EXPECT_FLOAT_EQ(built.lines[0].width, 0.2f);
}

TEST_F(SceneViewTest, WorldLabelsSitOnTheirObjectAndScreenLabelsInFrontOfTheCamera) {
    SceneObject& cameraObject = Object("Main Camera", {0, 10, -10});
    cameraObject.localRotation = Quat::Euler(20, 0, 0);
    cameraObject.AddComponent<Camera>().fieldOfView = 60;

    SceneObject& canvas = Object("NickCanvas", {1, 4, 2});
    canvas.localRotation = Quat::Euler(0, 15, 0);
    TextLabel& nick = canvas.AddComponent<TextLabel>();
    nick.text = "Ada";
    nick.height = 0.35f;
    Object("Empty", {}).AddComponent<TextLabel>();  // nothing to write: nothing drawn

    TextLabel& level = Object("LevelText", {}).AddComponent<TextLabel>();
    level.text = "Level 1";
    level.height = 0.5f;
    level.isOnScreen = true;
    level.screenPosition = {0.5f, 0.9f, 0};

    const RenderFrame& built = Build(0.5f);
    // Each label comes with its drop shadow first.
    ASSERT_EQ(built.labels.size(), 4u);
    const RenderLabel& world = built.labels[1];
    EXPECT_EQ(world.text, "Ada");
    ExpectNear(world.position, {1, 4, 2});
    EXPECT_TRUE(world.rotation.IsSameRotation(Quat::Euler(0, 15, 0)));
    EXPECT_FLOAT_EQ(world.height, 0.35f);
    EXPECT_EQ(built.labels[0].text, "Ada");
    EXPECT_LT(built.labels[0].color.r, 0.1f);

    const RenderLabel& screen = built.labels[3];
    EXPECT_EQ(screen.text, "Level 1");
    EXPECT_TRUE(screen.rotation.IsSameRotation(built.camera.rotation));
    // It projects to where the screen position says, at a twentieth of the screen's height.
    const Mat4 viewProjection = Mat4::Perspective(60.0f, 0.5f, built.camera.nearPlane, built.camera.farPlane) *
                                Mat4::View(built.camera.position, built.camera.rotation);
    const Vec3 centre = viewProjection.TransformPoint(screen.position);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.8f, 1e-3f);
    const Vec3 top = viewProjection.TransformPoint(screen.position + screen.rotation.Up() * screen.height);
    EXPECT_NEAR(top.y - centre.y, 2.0f * 0.05f, 1e-3f);
}

TEST_F(SceneViewTest, NamesSideBySideGetTheRoomBetweenThemAndNoMore) {
    SceneObject& cameraObject = Object("Main Camera", {0, 10, -10});
    cameraObject.AddComponent<Camera>().fieldOfView = 60;
    struct Case {
        const char* what;
        Vec3 second;
        bool isNarrowed;
    } cases[] = {
        {"1.5 units apart at one height: each keeps under half the gap", {1.5f, 10, 10}, true},
        {"far apart: as they are", {4.0f, 10, 10}, false},
        {"close across but one above the other: as they are", {1.0f, 12, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& first = Object("First", {0, 10, 10});
        SceneObject& second = Object("Second", c.second);
        for (SceneObject* name : {&first, &second}) {
            TextLabel& label = name->AddComponent<TextLabel>();
            label.text = "Marlinspike";
            label.height = 0.35f;
            label.maxWidth = 3.2f;
        }
        const RenderFrame& built = Build(1.0f);
        ASSERT_EQ(built.labels.size(), 4u);
        for (std::size_t i : {1u, 3u}) {
            if (c.isNarrowed) {
                EXPECT_LT(built.labels[i].maxWidth, c.second.x) << "the two fit side by side";
                EXPECT_GT(built.labels[i].maxWidth, 0.0f);
            } else {
                EXPECT_FLOAT_EQ(built.labels[i].maxWidth, 3.2f);
            }
        }
        first.Destroy();
        second.Destroy();
        scene().FlushDestroyed();
    }
}

TEST_F(SceneViewTest, ANameNearTheViewsEdgeMovesInAlongTheViewAndKeepsItsWidthLimit) {
    SceneObject& cameraObject = Object("Main Camera", {0, 10, -10});
    cameraObject.AddComponent<Camera>().fieldOfView = 60;
    struct Case {
        const char* what;
        float x;          // where the name stands
        bool isMovedIn;
    } cases[] = {
        {"in the middle: where it stands", 0.5f, false},
        {"past the right edge: moved in", 9.0f, true},
        {"past the left edge: moved in", -9.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& name = Object("NickCanvas", {c.x, 10, 10});
        TextLabel& label = name.AddComponent<TextLabel>();
        label.text = "Marlin";
        label.height = 0.5f;
        label.maxWidth = 2.0f;
        const RenderFrame& built = Build(0.5f);
        ASSERT_EQ(built.labels.size(), 2u);
        const RenderLabel& drawn = built.labels[1];
        EXPECT_FLOAT_EQ(drawn.maxWidth, 2.0f) << "the renderer fits the text to it";
        // 20 units ahead, a view of aspect 0.5 is 20 tan(30) / 2 = 5.77 units across each way.
        const float halfView = 20.0f * std::tan(30.0f * 3.14159265f / 180.0f) * 0.5f;
        if (c.isMovedIn) {
            EXPECT_LE(std::fabs(drawn.position.x) + 1.0f, halfView) << "the whole name is in view";
            EXPECT_GT(std::fabs(drawn.position.x), halfView - 2.0f) << "just inside the edge";
            EXPECT_GT(drawn.position.x * c.x, 0.0f) << "on its own side";
        } else {
            EXPECT_FLOAT_EQ(drawn.position.x, c.x);
        }
        EXPECT_FLOAT_EQ(drawn.position.y, 10.0f) << "only along the view";
        EXPECT_FLOAT_EQ(drawn.position.z, 10.0f);
        name.Destroy();
        scene().FlushDestroyed();
    }
}

TEST_F(SceneViewTest, BurstsCarryTheirAgeAndLookFromFrameToFrame) {
    SceneObject& object = Object("Confetti", {2, 3, 4});
    ParticleEffect& effect = object.AddComponent<ParticleEffect>();
    effect.count = 120;
    effect.isMultiColored = true;
    scene().StartPending();
    engine.RunFrame(0.25f);

    const RenderFrame& built = Build();
    ASSERT_EQ(built.particles.size(), 1u);
    const RenderParticles burst = built.particles[0];
    ExpectNear(burst.origin, {2, 3, 4});
    EXPECT_NEAR(burst.age, 0.25f, 1e-5f);
    EXPECT_EQ(burst.count, 120);
    EXPECT_TRUE(burst.isMultiColored);
    engine.RunFrame(0.25f);
    EXPECT_EQ(Build().particles[0].seed, burst.seed);
    EXPECT_NEAR(frame.particles[0].age, 0.5f, 1e-5f);
}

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
