// The scene-to-frame adapter on small scenes built here: placements through the hierarchy,
// what is skipped, the camera, water, lines, labels in the world and on screen, bursts, and
// how a figure's pose moves its drawn parts.
#include <gtest/gtest.h>

#include "platform/core/Animator.h"
#include "platform/render/RenderMath.h"
#include "platform/render/SceneViewFixture.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/FigurePose.h"
#include "platform/render/scene/DecalProjector.h"
#include "platform/render/scene/GradientBackground.h"
#include "platform/render/scene/LineRenderer.h"
#include "platform/render/scene/ParticleEffect.h"
#include "platform/render/scene/TrailRenderer.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

// Scales multiply down the hierarchy: the parent's 2 times the child's (1, 3, 1) times the mesh's
// 0.5 gives the drawn (1, 3, 1).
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
    // The probe sits where the offset points: one unit up in the child's space, which is 3 x 2 = 6
    // units in the world. Comparing with it avoids working out the parent's turn by hand.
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
        // Starts each case from a fresh scene, so the meshes of the case before are not counted.
        engine.LoadScene("Fresh");
        SceneObject& parent = Object("Parent", {});
        Mesh(parent, "box");
        Mesh(Object("Child", {0, 1, 0}, &parent), "box");
        parent.SetActive(c.isActive);
        if (c.isDestroyed) {
            // FlushDestroyed is not called here, so the object is left out on the strength of
            // being marked as destroyed.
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

    // A reference to the fixture's frame, so the second Build below changes what it shows.
    RenderFrame& built = Build();
    ExpectNear(built.camera.position, {0, 10, -10});
    EXPECT_TRUE(built.camera.rotation.IsSameRotation(Quat::Euler(30, 0, 0)));
    EXPECT_FLOAT_EQ(built.camera.fieldOfViewY, 50);
    EXPECT_FALSE(built.camera.isSkyClear);
    EXPECT_FLOAT_EQ(built.camera.background.g, 0.5f);
    // With a plain clear colour the fog takes the background's colour, so distant things fade into
    // it. Once the camera clears to the sky, the fog follows the horizon's colour instead.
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
    // A plane mesh is 10 units across at scale 1, so the object's scales of 20 and 30 give 200 by
    // 300.
    EXPECT_FLOAT_EQ(built.waters[0].size.x, 200.0f);
    EXPECT_FLOAT_EQ(built.waters[0].size.z, 300.0f);
    EXPECT_FLOAT_EQ(built.waters[0].color.a, 0.75f);
}

// The box's scale of 2 applies to both the place and the size of the decal: (0, 0.5, 0.5) becomes
// (0, 1, 1) from the box, which gives (1, 3, 4), and a size of (0.5, 0.5, 0.25) becomes (1, 1,
// 0.5).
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
    // Has no texture set, so it must not appear in the frame; the count of 1 below depends on
    // that.
    Object("Blank", {0, 0, 0}).AddComponent<DecalProjector>();

    const RenderFrame& built = Build();
    ASSERT_EQ(built.decals.size(), 1u);
    const RenderDecal& drawn = built.decals[0];
    ExpectNear(drawn.position, {1, 3, 4});
    EXPECT_TRUE(drawn.rotation.IsSameRotation(Quat::Euler(0, 180, 0)));
    ExpectNear(drawn.size, {1, 1, 0.5f});
    // The frame carries the second of the two paths, the full one, and not the short name.
    EXPECT_EQ(drawn.texture, "/content/images/one.png");
    EXPECT_FLOAT_EQ(drawn.color.a, 0.8f);
    EXPECT_FLOAT_EQ(drawn.offsetDistance, 0.0004f);
}

// The order of creation matters here: the inactive background comes first and has to be passed
// over, and the third must not replace the second while that one is active.
TEST_F(SceneViewTest, TheFirstActiveGradientBackgroundIsTheFramesBackground) {
    SceneObject& hidden = Object("Hidden", {0, 0, 0});
    hidden.AddComponent<GradientBackground>().SetKeys({{{1, 0, 0, 1}, 0}}, {});
    hidden.SetActive(false);
    GradientBackground& shown = Object("Shown", {0, 0, 0}).AddComponent<GradientBackground>();
    shown.SetKeys({{{0, 1, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
    Object("Second", {0, 0, 0}).AddComponent<GradientBackground>().SetKeys({{{1, 1, 1, 1}, 0}}, {});

    EXPECT_EQ(Build().background, shown.gradient);
    // With this one inactive as well, the choice falls to the last background, which has a single
    // white key.
    shown.Object().SetActive(false);
    EXPECT_EQ(Build().background.colorKeys.size(), 1u);
    EXPECT_FLOAT_EQ(frame.background.colorKeys[0].color.r, 1.0f);
}

// The fog has to match what is drawn behind the horizon, so the expected colour is read from the
// gradient at the row where the horizon lies for each pitch.
TEST_F(SceneViewTest, UnderAGradientTheFogIsTheBackdropAtTheHorizonsRow) {
    SceneObject& object = Object("Main Camera", {0, 10, -10});
    Camera& camera = object.AddComponent<Camera>();
    camera.backgroundColor = {0, 0, 0, 1};
    camera.fieldOfView = 60;
    // Red at the top edge fading to green, and from opaque to clear, down the screen.
    object.AddComponent<GradientBackground>().SetKeys({{{1, 0, 0, 1}, 0}, {{0, 1, 0, 1}, 1}}, {{1, 0}, {0, 1}});
    struct Case {
        const char* what;
        float pitch;    // degrees down
        float fromTop;  // the horizon's row, 0 at the top edge
    };
    // The horizon's height on screen is tan(pitch) / tan(half the field of view). For 16.1021
    // degrees that is 0.2887 / 0.5774 = 0.5, half way from the middle to the top, which is row
    // 0.25 counted from the top edge.
    const Case cases[] = {
        {"looking level: the middle row", 0.0f, 0.5f},
        {"looking down: the horizon climbs half way to the top edge", 16.1021f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object.localRotation = Quat::Euler(c.pitch, 0, 0);
        const RenderFrame& built = Build();
        const ColorRgba expected = built.background.Evaluate(c.fromTop);
        // Over the black clear colour: the gradient's colour times its opacity.
        EXPECT_NEAR(built.light.fogColor.r, expected.r * expected.a, 1e-3f);
        EXPECT_NEAR(built.light.fogColor.g, expected.g * expected.a, 1e-3f);
    }
}

// The jolt is measured as the distance between the drawn camera and the place its object was
// given.
TEST_F(SceneViewTest, AYoungShakingBurstJoltsTheDrawnCameraLessFromFarther) {
    SceneObject& cameraObject = Object("Main Camera", {0, 10, -10});
    cameraObject.AddComponent<Camera>();
    SceneObject& near = Object("Near", {0, 10, 0});
    ParticleEffect& blast = near.AddComponent<ParticleEffect>();
    blast.shake = 0.5f;
    // Runs whole frames of 1/60 second; the added 0.5 rounds, so 0.05 seconds is 3 frames and 0.5
    // seconds is 30. Calls add up, as the engine keeps running from where the last call left it.
    const auto joltAfter = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
        Build();
        return (frame.camera.position - Vec3{0, 10, -10}).Magnitude();
    };
    const float young = joltAfter(0.05);
    EXPECT_GT(young, 0.01f);
    EXPECT_LT(young, 0.5f);
    EXPECT_FLOAT_EQ(joltAfter(0.5), 0.0f) << "over after its first moments";
    // The shake belongs to the frame only. If it moved the object, the jolts would pile up in the
    // scene.
    ExpectNear(cameraObject.Position(), {0, 10, -10});

    // The distance to the camera grows from 10 to 210 units, and the jolt must drop below a fifth
    // of the near one.
    near.localPosition = {0, 10, 200};  // the same blast far off
    blast.Start();
    EXPECT_LT(joltAfter(0.05), young * 0.2f);
}

TEST_F(SceneViewTest, AMovingObjectDrawsATrailOfItsLastMomentsThatRunsOutAtRest) {
    SceneObject& ball = Object("Ball", {0, 0, 0});
    TrailRenderer& trail = ball.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    trail.width = 0.3f;
    // Starts the trail while the ball is still at 0, before the first move.
    scene().StartPending();
    for (int i = 1; i <= 30; ++i) {  // half a second at 6 units a second along +z
        // Moves the ball before the frame runs, so that frame's update sees the new place.
        ball.localPosition.z = 0.1f * static_cast<float>(i);
        engine.RunFrame(1.0f / 60.0f);
    }
    Build();
    ASSERT_EQ(frame.lines.size(), 1u);
    const RenderLine& line = frame.lines[0];
    EXPECT_FLOAT_EQ(line.width, 0.3f);
    EXPECT_GE(line.points.size(), 5u);
    // 0.1 seconds is 6 frames, so about 7 positions are young enough. The range of 5 to 8 leaves
    // room for how the ends are counted.
    EXPECT_LE(line.points.size(), 8u) << "only the last tenth of a second";
    EXPECT_NEAR(line.points.back().z, 3.0f, 1e-4f) << "up to where it is";
    // The ball covers 0.6 units in 0.1 seconds, so the trail should start near 3.0 - 0.6 = 2.4;
    // the bound leaves some slack.
    EXPECT_GT(line.points.front().z, 2.2f);

    // 12 frames are 0.2 seconds, twice the trail's time, so the points of the movement have all
    // expired.
    for (int i = 0; i < 12; ++i) {
        engine.RunFrame(1.0f / 60.0f);  // resting
    }
    EXPECT_TRUE(Build().lines.empty()) << "no trail behind a ball at rest";
}

TEST_F(SceneViewTest, LinesNeedTwoPointsAndKeepTheirLook) {
    LineRenderer& line = Object("Line", {4, 4, 4}).AddComponent<LineRenderer>();
    // A single point gives no segment to draw, so the line is left out of the frame.
    line.SetPositions({{0, 1, 0}});
    EXPECT_TRUE(Build().lines.empty());

    line.SetPositions({{0, 1, 0}, {0, 2, 1}, {0, 2.5f, 2}});
    line.width = 0.2f;
    const RenderFrame& built = Build();
    ASSERT_EQ(built.lines.size(), 1u);
    // Points are world positions already: the object's own place does not move them.
    ExpectNear(built.lines[0].points[1], {0, 2, 1});
    EXPECT_EQ(built.lines[0].points.size(), 3u);
    // Not set in this test: a line is dotted by default.
    EXPECT_TRUE(built.lines[0].isDotted);
    EXPECT_FLOAT_EQ(built.lines[0].width, 0.2f);
}

// Two labels have text and each gives two entries, shadow before text, so the world label is at
// index 1 and the screen label at index 3. The label without text adds neither.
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

    // The aspect has to be the same as in the projection below, or the screen label would not land
    // where it is expected.
    const RenderFrame& built = Build(0.5f);
    // Each label comes with its drop shadow first.
    ASSERT_EQ(built.labels.size(), 4u);
    const RenderLabel& world = built.labels[1];
    EXPECT_EQ(world.text, "Ada");
    ExpectNear(world.position, {1, 4, 2});
    EXPECT_TRUE(world.rotation.IsSameRotation(Quat::Euler(0, 15, 0)));
    EXPECT_FLOAT_EQ(world.height, 0.35f);
    EXPECT_EQ(built.labels[0].text, "Ada");
    // The first entry has the same text but is nearly black, which marks it as the shadow.
    EXPECT_LT(built.labels[0].color.r, 0.1f);

    const RenderLabel& screen = built.labels[3];
    EXPECT_EQ(screen.text, "Level 1");
    EXPECT_TRUE(screen.rotation.IsSameRotation(built.camera.rotation));
    // It projects to where the screen position says, at a twentieth of the screen's height.
    const Mat4 viewProjection = Mat4::Perspective(60.0f, 0.5f, built.camera.nearPlane, built.camera.farPlane) *
                                Mat4::View(built.camera.position, built.camera.rotation);
    const Vec3 centre = viewProjection.TransformPoint(screen.position);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    // Screen positions run from 0 to 1 from the bottom up, while projected ones run from -1 to 1:
    // 0.9 x 2 - 1 = 0.8, and the 0.5 across becomes 0.
    EXPECT_NEAR(centre.y, 0.8f, 1e-3f);
    const Vec3 top = viewProjection.TransformPoint(screen.position + screen.rotation.Up() * screen.height);
    // Projected coordinates span 2 units over the screen's height, so a twentieth of the height is
    // 0.1. Adding the height along the label's up keeps the depth, since the label is turned like
    // the camera.
    EXPECT_NEAR(top.y - centre.y, 2.0f * 0.05f, 1e-3f);
}

// Names are moved by what the camera sees: the first case raises one of two close names, and the
// last also narrows the outer two, whose centres are 3 units apart and whose width limits are 3.2.
TEST_F(SceneViewTest, NamesThatWouldCoverEachOtherGoUpARowThenShareTheRoom) {
    SceneObject& cameraObject = Object("Main Camera", {0, 10, -10});
    cameraObject.AddComponent<Camera>().fieldOfView = 60;
    struct Name {
        Vec3 at;
        bool isRaised;
        bool isNarrowed;
    };
    struct Case {
        const char* what;
        std::vector<Name> names;
    } cases[] = {
        {"1.5 units apart at one height: the right one goes up a row, both whole",
         {{{0, 10, 10}, false, false}, {{1.5f, 10, 10}, true, false}}},
        {"far apart: as they are", {{{0, 10, 10}, false, false}, {{4.0f, 10, 10}, false, false}}},
        {"close across but one above the other: as they are", {{{0, 10, 10}, false, false}, {{1.0f, 12, 10}, false, false}}},
        {"three in a row: the middle goes up, the outer two share the room between them",
         {{{-1.5f, 10, 10}, false, true}, {{0, 10, 10}, true, false}, {{1.5f, 10, 10}, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept so that this case's names can be removed at the end while the camera stays.
        std::vector<SceneObject*> objects;
        for (const Name& name : c.names) {
            SceneObject& object = Object("Name", name.at);
            TextLabel& label = object.AddComponent<TextLabel>();
            label.text = "Marlinspike";
            label.height = 0.35f;
            label.maxWidth = 3.2f;
            objects.push_back(&object);
        }
        // At 20 units ahead a square view reaches about 11.5 units to each side, so none of these
        // names comes near the edge and the edge handling stays out of the result.
        const RenderFrame& built = Build(1.0f);
        ASSERT_EQ(built.labels.size(), 2 * c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            SCOPED_TRACE(i);
            const RenderLabel& label = built.labels[2 * i + 1];  // after its shadow
            // Measures the shift along the camera's up, the direction in which a row is raised.
            const float rise = Dot(label.position - c.names[i].at, built.camera.rotation.Up());
            if (c.names[i].isRaised) {
                // In numbers, a raised name moves between 0.525 and 1.05 units, enough to clear a
                // row of height 0.35 without jumping several rows.
                EXPECT_GT(rise, 1.5f * 0.35f) << "clear of the row below";
                EXPECT_LT(rise, 3.0f * 0.35f);
            } else {
                EXPECT_NEAR(rise, 0.0f, 1e-3f);
            }
            if (c.names[i].isNarrowed) {
                // 3 is the distance between the centres of the outer names. Each reaches half its
                // width towards the other, so equal widths below 3 keep them from touching.
                EXPECT_LT(label.maxWidth, 3.0f) << "within the room between the centres";
                EXPECT_GT(label.maxWidth, 0.0f);
            } else {
                EXPECT_FLOAT_EQ(label.maxWidth, 3.2f);
            }
        }
        for (SceneObject* object : objects) {
            object->Destroy();
        }
        // Without removing them now, this case's names would still be in the scene and push the
        // next case's names about.
        scene().FlushDestroyed();
    }
}

// A name outside the view is drawn just inside the nearer edge instead. Its object stays put, and
// only the drawn position shifts, along the view's horizontal axis.
TEST_F(SceneViewTest, ANameNearTheViewsEdgeMovesInAlongTheViewAndKeepsItsWidthLimit) {
    SceneObject& cameraObject = Object("Main Camera", {0, 10, -10});
    cameraObject.AddComponent<Camera>().fieldOfView = 60;
    struct Case {
        const char* what;
        float x;  // where the name stands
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
            // Half of the width limit of 2 is 1, so the centre may lie at most 5.77 - 1 = 4.77
            // from the middle. With the next check it must also lie beyond 3.77, so a name
            // standing at 9 is not pulled in further than needed.
            EXPECT_LE(std::fabs(drawn.position.x) + 1.0f, halfView) << "the whole name is in view";
            EXPECT_GT(std::fabs(drawn.position.x), halfView - 2.0f) << "just inside the edge";
            // The product is positive only if both have the same sign.
            EXPECT_GT(drawn.position.x * c.x, 0.0f) << "on its own side";
        } else {
            EXPECT_FLOAT_EQ(drawn.position.x, c.x);
        }
        EXPECT_FLOAT_EQ(drawn.position.y, 10.0f) << "only along the view";
        EXPECT_FLOAT_EQ(drawn.position.z, 10.0f);
        // Removed before the next case, whose name must be the only one drawn.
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
    // A copy and not a reference, because the second Build fills the same frame again and the old
    // seed would be lost.
    const RenderParticles burst = built.particles[0];
    ExpectNear(burst.origin, {2, 3, 4});
    EXPECT_NEAR(burst.age, 0.25f, 1e-5f);
    EXPECT_EQ(burst.count, 120);
    EXPECT_TRUE(burst.isMultiColored);
    engine.RunFrame(0.25f);
    // The seed has to stay the same for the whole burst: particles are computed anew from seed and
    // age, so a new seed would make them jump to other paths.
    EXPECT_EQ(Build().particles[0].seed, burst.seed);
    EXPECT_NEAR(frame.particles[0].age, 0.5f, 1e-5f);
}

/// A pose held as set, as a game's pose component would leave it.
struct HeldPose : FigurePose {
    static constexpr const char* typeName = "HeldPose";
    const char* TypeName() const override { return typeName; }
    // Writes the state inherited from FigurePose; nothing here changes it afterwards.
    void Hold(const PoseState& pose) { state = pose; }
};

// The pose is applied while the frame is built. Offsets of the root carry the whole figure, those
// of the body carry the arm as well, and the head, a child of the root, does not follow the body.
TEST_F(SceneViewTest, AFigurePoseMovesTheDrawnPartsAndNotTheObjects) {
    SceneObject& root = Object("Figure", {0, 1, 0});
    SceneObject& body = Object("Body", {0, 1, 0}, &root);
    // The red channel differs from part to part and serves as the tag by which the drawn meshes
    // are found below.
    Mesh(body, "capsule", {0.2f, 0, 0, 1});
    // A limb hangs from its joint on the body; its mesh is a child's.
    SceneObject& arm = Object("RightArm", {0.4f, 0.5f, 0}, &body);
    SceneObject& forearm = Object("Forearm", {0, -0.3f, 0}, &arm);
    Mesh(forearm, "capsule", {0.3f, 0, 0, 1});
    SceneObject& head = Object("Head", {0, 2, 0}, &root);
    Mesh(head, "sphere", {0.4f, 0, 0, 1});
    HeldPose& pose = root.AddComponent<HeldPose>();
    PoseState state;
    state.root.offset = {0, 0.5f, 0};
    state.Part(FigurePart::Body).offset = {0.25f, 0, 0};
    state.Part(FigurePart::Head).euler = {0, 90, 0};
    state.Part(FigurePart::RightArm).euler = {0, 0, 90};  // swung out from hanging to level
    pose.Hold(state);
    Build();
    // Also guards the lookup below, whose fallback returns the first mesh and so needs one to be
    // there.
    ASSERT_EQ(frame.meshes.size(), 3u);
    const auto drawn = [&](float red) {
        for (const RenderMesh& mesh : frame.meshes) {
            if (std::abs(mesh.color.r - red) < 1e-4f) {
                return mesh;
            }
        }
        ADD_FAILURE() << "no mesh of red " << red;
        return frame.meshes.front();
    };
    // The body stands at height 1 + 1 = 2; the root's offset lifts it to 2.5 and its own moves it
    // 0.25 to the side.
    ExpectNear(drawn(0.2f).position, {0.25f, 2.5f, 0});
    // The arm turned about its joint, carried by the body.
    ExpectNear(drawn(0.3f).position, {0.25f + 0.4f + 0.3f, 3.0f, 0});
    // 1 + 2 + 0.5 = 3.5 in height, and x stays 0 because the body's sideways offset does not reach
    // the head.
    ExpectNear(drawn(0.4f).position, {0, 3.5f, 0});
    // A quarter turn about y takes the forward direction from the z axis onto the x axis; the
    // absolute value accepts either way round.
    EXPECT_GT(std::abs(drawn(0.4f).rotation.Forward().x), 0.99f) << "the head turned a quarter about its axis";
    // The objects keep their unposed places: the forearm is at 2 + 0.5 - 0.3 = 2.2, still hanging
    // straight down from its joint.
    ExpectNear(body.Position(), {0, 2, 0});
    ExpectNear(forearm.Position(), {0.4f, 2.2f, 0});
}

}  // namespace
}  // namespace tt::test
