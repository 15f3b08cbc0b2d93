// The background gradient's colours, the decals' offsets and a level's look from the stored
// counters, on small scenes built here.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

#include "game/levels/LevelController.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/DecalPreProcessor.h"
#include "game/presentation/LevelAppearance.h"
#include "platform/core/CoreFixture.h"
#include "platform/render/scene/DecalProjector.h"
#include "platform/render/scene/GradientBackground.h"
#include "platform/render/scene/MeshRenderer.h"

namespace tt::test {
namespace {

// Builds small scenes by hand and checks how their looks are chosen. The first tests use the
// fixture's camera, calling SetColor directly or starting a crowd of decals. The level test builds
// a new scene for each row, stores the two counters and only then starts the scene, since the
// gradient and obstacle colours are picked at start. The last test spoils a correct setup in one
// way at a time and reads the faults that ValidateContent reports.
ColorRgba Grey(float value) { return {value, value, value, 1.0f}; }

/// Six palette colours told apart by their red channel: 0.0, 0.1, ... 0.5.
std::vector<ColorRgba> Palette() {
    std::vector<ColorRgba> colors;
    // Six colours are just enough for three gradients of neighbouring pairs: 0 and 1, 2 and 3, 4
    // and 5.
    for (int i = 0; i < 6; ++i) {
        colors.push_back({0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f});
    }
    return colors;
}

struct PresentationTest : CoreFixture {
    // The camera has to be declared before the two components, because members are initialised in
    // order and both are added to it.
    SceneObject& camera = scene().CreateObject("Main Camera");
    CameraManager& manager = camera.AddComponent<CameraManager>();
    GradientBackground& background = camera.AddComponent<GradientBackground>();

    PresentationTest() { manager.colors = Palette(); }
};

struct SetColorCase {
    int index1;
    int index2;
};

TEST_F(PresentationTest, SetColorFadesFromTheFirstColourOpaqueToTheSecondTransparent) {
    // The pairs cover neighbours, one colour used twice, and a second index lower than the first,
    // so SetColor may not assume that the second follows the first.
    for (const SetColorCase c : {SetColorCase{2, 3}, SetColorCase{1, 1}, SetColorCase{5, 0}}) {
        SCOPED_TRACE(std::to_string(c.index1) + ", " + std::to_string(c.index2));
        manager.SetColor(c.index1, c.index2);
        // Each key is a value and then its place along the gradient, 0 at the start and 1 at the
        // end. The opacity keys below read the same way: 1 at place 0, 0 at place 1.
        const std::vector<GradientColorKey> colors{{Palette()[static_cast<std::size_t>(c.index1)], 0.0f},
                                                   {Palette()[static_cast<std::size_t>(c.index2)], 1.0f}};
        const std::vector<GradientAlphaKey> alphas{{1.0f, 0.0f}, {0.0f, 1.0f}};
        EXPECT_EQ(std::vector<GradientColorKey>(manager.ColorKeys().begin(), manager.ColorKeys().end()), colors);
        EXPECT_EQ(std::vector<GradientAlphaKey>(manager.AlphaKeys().begin(), manager.AlphaKeys().end()), alphas);
        // The scene's gradient background now draws exactly those keys.
        EXPECT_EQ(background.gradient.colorKeys, colors);
        EXPECT_EQ(background.gradient.alphaKeys, alphas);
    }
    // One colour at both ends: the colour stays, only the opacity fades.
    manager.SetColor(1, 1);
    // Halfway between two keys of red 0.1 the red is still 0.1, while the opacity is halfway from
    // 1 to 0.
    EXPECT_FLOAT_EQ(background.gradient.Evaluate(0.5f).r, 0.1f);
    EXPECT_FLOAT_EQ(background.gradient.Evaluate(0.5f).a, 0.5f);
}

TEST_F(PresentationTest, EveryDecalDrawsItsOwnOffsetWithinTheBoundsAtStartUp) {
    std::vector<DecalProjector*> decals;
    for (int i = 0; i < 200; ++i) {
        SceneObject& object = scene().CreateObject("Decal" + std::to_string(i));
        decals.push_back(&object.AddComponent<DecalProjector>());
        object.AddComponent<DecalPreProcessor>();
    }
    // Seeding before the start puts the game's generator at a known point, so the last check can
    // compare its next draw with that of a fresh generator of the same seed.
    engine.random.Seed(7);
    scene().StartPending();
    std::set<float> offsets;
    for (const DecalProjector* decal : decals) {
        EXPECT_GE(decal->offsetDistance, DecalPreProcessor::minOffset);
        EXPECT_LE(decal->offsetDistance, DecalPreProcessor::maxOffset);
        offsets.insert(decal->offsetDistance);
    }
    // Two decals may happen to draw the same float, so a few repeats among the 200 are allowed;
    // one offset shared by them all would leave a set of size 1.
    EXPECT_GT(offsets.size(), 190u) << "each decal draws anew";
    // The set is sorted, so its first and last entries are the smallest and largest offsets.
    // Together the two checks show draws spread over the range and not bunched in one part of it.
    EXPECT_LT(*offsets.begin(), 0.0002f);
    EXPECT_GT(*offsets.rbegin(), 0.0009f);
    // The game's own sequence is untouched: the next draw is a fresh seed's first.
    Random fresh(7);
    EXPECT_EQ(engine.random.NextBits(), fresh.NextBits());
}

// One row: the level's type and the two stored counters, then the look they must give.
struct LookCase {
    const char* what;
    LevelType type;
    int gradientCount;
    int materialCount;
    int expectedPair;  ///< the gradient's palette colours are pair and pair + 1; -1 for none
    // Index into the test's list of colour sets; water and preview levels take their obstacle
    // colours from it too.
    int expectedSet;
};

TEST_F(PresentationTest, TheStoredCountersPickTheGradientOfPlainLevelsAndTheObstacleColours) {
    // The sets hold two, one and three colours, so a colour cycle that wraps at the wrong length
    // shows up in at least one of them.
    const std::vector<std::vector<ColorRgba>> sets{
        {Grey(0.1f), Grey(0.2f)}, {Grey(0.3f)}, {Grey(0.5f), Grey(0.6f), Grey(0.7f)}};
    // The gradient counter is itself the index of the pair's first colour, hence 0, 2, 4, while
    // the material counter indexes the sets directly. A counter out of range falls back to 0: 5
    // would need colours 5 and 6 of a palette that ends at 5, and 3 is past the last set, 2. The
    // rows at the ends of int matter because adding 1 to INT_MAX overflows.
    const LookCase cases[] = {
        {"a fresh store", LevelType::Type_1, 0, 0, 0, 0},
        {"after one win", LevelType::Type_1, 2, 1, 2, 1},
        {"after two wins", LevelType::Type_1, 4, 2, 4, 2},
        {"a water level has its sky, no gradient", LevelType::Type_2, 2, 1, -1, 1},
        {"a preview level has its sky, no gradient", LevelType::Type_3, 4, 2, -1, 2},
        {"counters past the palette and the sets, from an edited store", LevelType::Type_1, 5, 3, 0, 0},
        {"negative counters", LevelType::Type_1, -2, -1, 0, 0},
        {"counters at the ends of int", LevelType::Type_1, INT_MAX, INT_MIN, 0, 0},
        {"the gradient counter at the bottom of int", LevelType::Type_1, INT_MIN, INT_MAX, 0, 0},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a scene with its own camera and components; the fixture's camera plays no
        // part here.
        engine.LoadScene("Level");
        Scene& level = scene();
        SceneObject& cameraObject = level.CreateObject("Main Camera");
        CameraManager& cameraManager = cameraObject.AddComponent<CameraManager>();
        cameraManager.colors = Palette();
        GradientBackground& gradient = cameraObject.AddComponent<GradientBackground>();
        SceneObject& instance = level.CreateObject("Level01");
        instance.AddComponent<LevelController>().levelType = c.type;
        std::vector<MeshRenderer*> cubes;
        MeshRenderer* tnt = nullptr;
        for (int column = 0; column < 2; ++column) {
            SceneObject& holder = level.CreateObject("Column" + std::to_string(column), &instance);
            for (int i = 0; i < 3; ++i) {
                SceneObject& obstacle = level.CreateObject("Obstacle" + std::to_string(i), &holder);
                // The TNT sits in the middle of the second column, with a cube after it, so the
                // test can see whether it uses up a turn in the colour cycle.
                const bool isTnt = column == 1 && i == 1;
                obstacle.tag = isTnt ? "TNT" : "ObstacleCube";
                MeshRenderer& mesh = obstacle.AddComponent<MeshRenderer>();
                // All six start in the same red, which is in none of the sets, so a cube that was
                // passed over stands out and the TNT can be seen to keep its colour.
                mesh.color = {0.9f, 0.1f, 0.1f, 1.0f};
                (isTnt ? tnt : cubes.emplace_back()) = &mesh;
            }
        }
        LevelAppearance& appearance = level.CreateObject("LevelLook").AddComponent<LevelAppearance>();
        appearance.cameraManager = ComponentRef<CameraManager>(&cameraManager);
        for (const auto& colors : sets) {
            appearance.obstacleColorSets.push_back({colors});
        }
        store.SetInt("GradientCount", c.gradientCount);
        store.SetInt("MaterialCount", c.materialCount);

        // Everything the look depends on, including the counters in the store, has to be in place
        // before this call.
        level.StartPending();

        if (c.expectedPair < 0) {
            EXPECT_TRUE(gradient.gradient.IsEmpty());
        } else {
            ASSERT_EQ(gradient.gradient.colorKeys.size(), 2u);
            EXPECT_FLOAT_EQ(gradient.gradient.colorKeys[0].color.r, 0.1f * static_cast<float>(c.expectedPair));
            EXPECT_FLOAT_EQ(gradient.gradient.colorKeys[1].color.r, 0.1f * static_cast<float>(c.expectedPair + 1));
        }
        const std::vector<ColorRgba>& set = sets[static_cast<std::size_t>(c.expectedSet)];
        for (std::size_t k = 0; k < cubes.size(); ++k) {
            // The colours go round over the cubes alone. With the set of three, the five cubes
            // take 0, 1, 2, 0, 1; had the TNT taken a turn, the last cube would be sixth in line
            // and get colour 2.
            EXPECT_EQ(cubes[k]->color, set[k % set.size()]) << "cube " << k;
        }
        EXPECT_EQ(tnt->color, (ColorRgba{0.9f, 0.1f, 0.1f, 1.0f})) << "TNT keeps its warning colour";
    }
}

// One way to spoil a correct setup, and the field that must then be blamed.
struct AuthoringFault {
    const char* what;
    // Takes the fixture as well as the look, since the palette belongs to the fixture's camera
    // manager.
    std::function<void(PresentationTest&, LevelAppearance&)> spoil;
    const char* field;  ///< the field the fault names; null for none
};

TEST_F(PresentationTest, TheLooksContentIsCheckedForWhatTheCountersCanPick) {
    // The counters can reach gradient colours 4 and 5 and set 2, so five colours or two sets are
    // each one short. A short palette is blamed on the look's cameraManager field, because it is
    // the look that needs the length.
    const AuthoringFault faults[] = {
        {"as authored", [](PresentationTest&, LevelAppearance&) {}, nullptr},
        {"a palette too short for the third gradient",
         [](PresentationTest& t, LevelAppearance&) { t.manager.colors.resize(5); }, "cameraManager"},
        {"no camera manager", [](PresentationTest&, LevelAppearance& a) { a.cameraManager = {}; }, "cameraManager"},
        {"two colour sets", [](PresentationTest&, LevelAppearance& a) { a.obstacleColorSets.pop_back(); },
         "obstacleColorSets"},
        {"an empty colour set", [](PresentationTest&, LevelAppearance& a) { a.obstacleColorSets[1].colors.clear(); },
         "obstacleColorSets/1/colors"},
    };
    for (const AuthoringFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Put back for each row, as a row may have shortened it; the look is made anew for the
        // same reason.
        manager.colors = Palette();
        LevelAppearance& appearance = scene().CreateObject("LevelLook").AddComponent<LevelAppearance>();
        appearance.cameraManager = ComponentRef<CameraManager>(&manager);
        appearance.obstacleColorSets = {{{Grey(0.1f)}}, {{Grey(0.2f)}}, {{Grey(0.3f)}}};
        fault.spoil(*this, appearance);
        ContentFaultReport report;
        appearance.ValidateContent(report);
        if (fault.field == nullptr) {
            EXPECT_TRUE(report.faults.empty());
        } else {
            // Exactly one: a single mistake must not bring further faults with it. Each entry
            // pairs the field's path with a message.
            ASSERT_EQ(report.faults.size(), 1u);
            EXPECT_EQ(report.faults[0].first, fault.field) << report.faults[0].second;
        }
    }
    // The palette itself must not be empty, and a decal's pre-processor needs its decal.
    manager.colors.clear();
    ContentFaultReport palette;
    manager.ValidateContent(palette);
    EXPECT_EQ(palette.faults.size(), 1u);
    SceneObject& lonely = scene().CreateObject("Lonely");
    ContentFaultReport decal;
    // This object has no DecalProjector, and the message has to name the missing component.
    lonely.AddComponent<DecalPreProcessor>().ValidateContent(decal);
    ASSERT_EQ(decal.faults.size(), 1u);
    EXPECT_NE(decal.faults[0].second.find("DecalProjector"), std::string::npos);
}

}  // namespace
}  // namespace tt::test
