/*
 * Checks which meshes a decal is drawn onto, and that faulty decal and gradient settings are
 * reported under the right field. The first test puts a table of meshes against one decal box,
 * asking about opaque meshes singly and then about the whole list. The second spoils one value at
 * a time on a valid pair of components and reads the shared fault report.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/DecalReceivers.h"
#include "platform/render/scene/DecalProjector.h"
#include "platform/render/scene/GradientBackground.h"
#include "platform/core/CoreFixture.h"

namespace tt::test {
namespace {

RenderMesh Mesh(MeshKind kind, Vec3 position, Vec3 scale = Vec3::One(), float alpha = 1.0f) {
    RenderMesh mesh;
    mesh.kind = kind;
    mesh.position = position;
    mesh.scale = scale;
    mesh.color.a = alpha;
    return mesh;
}

RenderMesh Turned(RenderMesh mesh, float degreesAboutY) {
    mesh.rotation = Quat::Euler(0.0f, degreesAboutY, 0.0f);
    return mesh;
}

// The expected answer is that of the list search, which also turns away translucent meshes.
struct ReceiverCase {
    const char* what;
    RenderMesh mesh;
    bool isReceiver;
};

TEST(DecalReceiversTest, MeshesWhoseBoundsReachIntoTheBoxReceiveTheDecal) {
    // A box 2 wide, 2 high and 1 deep at (0, 0, 5), turned a quarter about y: 1 deep along x.
    // Boxes are tested exactly, other meshes by their bounding sphere.
    RenderDecal decal;
    decal.position = {0.0f, 0.0f, 5.0f};
    // After the quarter turn the box reaches 0.5 from its centre along x and 1 along y and z, so
    // it covers z from 4 to 6.
    decal.rotation = Quat::Euler(0.0f, 90.0f, 0.0f);
    decal.size = {2.0f, 2.0f, 1.0f};
    // Cases sit just either side of touching. A unit box meets the shallow side at 0.5 + 0.5 = 1;
    // turned by 45 degrees it reaches 0.707, so at 1.207. The ground's top is at -1.1 or -0.9
    // against the decal's underside at -1. A unit sphere touches at z = 5 + 1 + 0.5 = 6.5. The
    // plane far below still counts, because its bounding sphere reaches the box though its surface
    // does not.
    const ReceiverCase cases[] = {
        {"a box at the centre", Mesh(MeshKind::Box, {0, 0, 5}), true},
        {"a unit box just reaching along the shallow axis", Mesh(MeshKind::Box, {0.95f, 0, 5}), true},
        {"a unit box just beyond the shallow axis", Mesh(MeshKind::Box, {1.05f, 0, 5}), false},
        {"a box turned so that its edge reaches in", Turned(Mesh(MeshKind::Box, {1.15f, 0, 5}), 45.0f), true},
        {"a box turned, its edge short of the box", Turned(Mesh(MeshKind::Box, {1.25f, 0, 5}), 45.0f), false},
        {"a wide flat box below, as the ground", Mesh(MeshKind::Box, {0, -1.6f, 5}, {60, 1, 200}), false},
        {"the same ground reaching up into the box", Mesh(MeshKind::Box, {0, -1.4f, 5}, {60, 1, 200}), true},
        {"a unit sphere along the wide axis", Mesh(MeshKind::Sphere, {0, 0, 6.4f}), true},
        {"a unit sphere past the wide axis", Mesh(MeshKind::Sphere, {0, 0, 6.6f}), false},
        {"a large ground plane far below", Mesh(MeshKind::Plane, {0, -5, 5}, {2, 1, 2}), true},
        {"a tall capsule below", Mesh(MeshKind::Capsule, {0, -2.5f, 5}, {1, 2, 1}), true},
        {"a short cylinder below", Mesh(MeshKind::Cylinder, {0, -2.5f, 5}, {1, 0.5f, 1}), false},
        {"a translucent box at the centre", Mesh(MeshKind::Box, {0, 0, 5}, Vec3::One(), 0.5f), false},
    };
    std::vector<RenderMesh> meshes;
    for (const ReceiverCase& c : cases) {
        meshes.push_back(c.mesh);
        // The translucent case is left to the list search below, so nothing is claimed here about
        // the single test's answer for it.
        if (c.mesh.color.a >= 1.0f) {
            EXPECT_EQ(IsDecalReceiver(decal, c.mesh), c.isReceiver) << c.what;
        }
    }
    std::vector<std::size_t> found;
    FindDecalReceivers(decal, meshes, found);
    // Meshes were pushed in case order, so case indices are mesh indices, and the comparison also
    // requires the search to return them ascending.
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].isReceiver) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(found, expected);
}

// One change to an otherwise valid pair, with the path of the field that must be blamed; a number
// in the path is the index of the key.
struct FieldCase {
    const char* what;
    std::function<void(DecalProjector&, GradientBackground&)> spoil;
    const char* field;  ///< null for none
};

struct DecorationContentTest : CoreFixture {};

TEST_F(DecorationContentTest, DecalsAndGradientsAreCheckedAsAuthored) {
    const FieldCase cases[] = {
        {"as authored", [](DecalProjector&, GradientBackground&) {}, nullptr},
        {"a decal without a picture", [](DecalProjector& d, GradientBackground&) { d.texture = {}; }, "texture"},
        {"a flat decal box", [](DecalProjector& d, GradientBackground&) { d.size.z = 0.0f; }, "size"},
        {"a negative offset", [](DecalProjector& d, GradientBackground&) { d.offsetDistance = -0.001f; }, "offsetDistance"},
        {"a colour key past the end", [](DecalProjector&, GradientBackground& g) { g.gradient.colorKeys[1].time = 1.5f; },
         "colorKeys/1/time"},
        {"an opacity key before the start",
         [](DecalProjector&, GradientBackground& g) { g.gradient.alphaKeys[0].time = -0.1f; }, "alphaKeys/0/time"},
        {"an opacity above 1", [](DecalProjector&, GradientBackground& g) { g.gradient.alphaKeys[1].alpha = 2.0f; },
         "alphaKeys/1/alpha"},
    };
    // Every case builds a fresh object, so one spoiled value cannot carry over into the next.
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& object = scene().CreateObject("Decoration");
        DecalProjector& decal = object.AddComponent<DecalProjector>();
        decal.texture = AssetPath{"images/decals/number1.png", "/content/images/decals/number1.png"};
        GradientBackground& gradient = object.AddComponent<GradientBackground>();
        // Two keys of each kind are needed, since the cases above write to index 1 of both lists.
        gradient.SetKeys({{ColorRgba::White(), 0.0f}, {ColorRgba::Black(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
        c.spoil(decal, gradient);
        ContentFaultReport report;
        decal.ValidateContent(report);
        gradient.ValidateContent(report);
        if (c.field == nullptr) {
            EXPECT_TRUE(report.faults.empty());
        } else {
            // Both components write to one report, so a single fault also shows that the untouched
            // component and the other fields raised none. The assertion stops the test before an
            // empty list could be indexed.
            ASSERT_EQ(report.faults.size(), 1u);
            EXPECT_EQ(report.faults[0].first, c.field) << report.faults[0].second;
        }
    }
}

}  // namespace
}  // namespace tt::test
