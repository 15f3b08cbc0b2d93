// Start-up of the play scene and the start of play: which level and character, the level's
// settings, the game-state flags and the short-lived effects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "GameFixture.h"
#include "game/levels/PlayerParent.h"
#include "game/player/DrawTrajectory.h"
#include "game/player/PlayerController.h"
#include "game/screens/UIManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/LineRenderer.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

using StartUpTest = GameFixture;

// Builds a scene from a store and a list of layouts, then reads the objects back to see what
// start-up made of them. The order is fixed in each test: store values and layouts are set first,
// because Load works from them, and the scene is inspected after. Load leaves the game waiting for
// StartGame, and Play is used where a test needs it running. NamedLevels makes templates that
// differ in name, so that Find can tell which one was created; the two parameterised suites run
// one body over a table of cases.
std::vector<LevelLayout> NamedLevels(int count) {
    std::vector<LevelLayout> levels;
    for (int i = 0; i < count; ++i) {
        LevelLayout layout;
        layout.name = "Level" + std::to_string(i + 1);
        // The force differs per level as well, 100 for the first and 200 for the second, so a
        // check of throwForce also shows which template the box came from.
        layout.boxes[0].throwForce = 100.0f * static_cast<float>(i + 1);
        levels.push_back(layout);
    }
    return levels;
}

TEST_F(StartUpTest, AnEmptyStoreCreatesTheFirstTemplateAndInitialisesCharacterZero) {
    Load(NamedLevels(3));
    // Find gives null for a name that no object has, so the three checks together show that one
    // template was created and the others were left alone.
    EXPECT_NE(Find("Level1"), nullptr);
    EXPECT_EQ(Find("Level2"), nullptr);
    EXPECT_EQ(Find("Level3"), nullptr);

    EXPECT_EQ(gameManager().selectedCharacterIndex, 0);
    EXPECT_TRUE(character(0).IsActiveSelf());
    EXPECT_FALSE(character(1).IsActiveSelf());
    // Compares addresses: the level the fixture works with has to be the component on the created
    // object itself, not an equal one elsewhere.
    EXPECT_EQ(&level(), Find("Level1")->GetComponent<LevelController>());

    PlayerController& controller = player();
    EXPECT_TRUE(controller.canBallThrown);
    EXPECT_FALSE(controller.isNewBallReady);
    EXPECT_FALSE(controller.isBallThrown);
    EXPECT_EQ(controller.throwForce, 100.0f) << "the first box's throw force";
    EXPECT_EQ(controller.currentBox, &box(0));
    EXPECT_EQ(controller.currentBall.Get(), Find("FirstBall")->GetComponent<Rigidbody>());
    // NamedLevels leaves firstBallPosition alone, so a default layout holds the expected value.
    // The position has to arrive unchanged, hence IsIdentical and no tolerance.
    EXPECT_TRUE(controller.initialBallPosition.IsIdentical(LevelLayout{}.firstBallPosition));
    EXPECT_EQ(playerParent().camFollower.Get(), &follower()) << "the scene's follow target replaces the level's";
    EXPECT_EQ(controller.currentStackBlock.Get(), &stackBlock());
    EXPECT_FALSE(gameManager().isGameStarted);
    EXPECT_FALSE(gameManager().isGameFinished);
}

// One row of the table: the stored counter, how many templates the scene offers, and the name of
// the one level that should exist afterwards. The counter is one-based, so 3 means "Level3".
struct LevelCountCase {
    int stored;
    int templates;
    const char* created;
};

// GameFixture already brings the test base class, so only the parameter interface is added here.
class LevelChoiceTest : public GameFixture, public ::testing::WithParamInterface<LevelCountCase> {};

TEST_P(LevelChoiceTest, TheStoredLevelCountPicksTheTemplate) {
    const LevelCountCase& c = GetParam();
    store.SetInt("LevelCount", c.stored);
    Load(NamedLevels(c.templates));
    // Goes through every template and not just the expected one, so the test fails when the right
    // level is missing and also when a second one was created beside it.
    for (int i = 1; i <= c.templates; ++i) {
        const std::string name = "Level" + std::to_string(i);
        EXPECT_EQ(Find(name) != nullptr, name == c.created) << name;
    }
}

// A counter from 1 up to the number of templates picks that level; 4 of 4 is the last that fits.
// Anything outside falls back to the first: 0 of 4, 4 of 3 and -1 of 3 all give "Level1".
INSTANTIATE_TEST_SUITE_P(Counts, LevelChoiceTest,
                         ::testing::Values(LevelCountCase{0, 4, "Level1"}, LevelCountCase{1, 4, "Level1"},
                                           LevelCountCase{3, 4, "Level3"}, LevelCountCase{4, 4, "Level4"},
                                           LevelCountCase{1, 1, "Level1"},
                                           // a store from a version with more levels, or a bad one
                                           LevelCountCase{4, 3, "Level1"}, LevelCountCase{99999, 3, "Level1"},
                                           LevelCountCase{-1, 3, "Level1"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sign is spelled out: -1 of 3 becomes "StoredMinus1Of3". The names
                             // must also differ from each other, which the pair of both numbers
                             // ensures.
                             const int stored = info.param.stored;
                             return "Stored" + std::string(stored < 0 ? "Minus" : "") + std::to_string(std::abs(stored)) +
                                    "Of" + std::to_string(info.param.templates);
                         });

// Both stored values are out of range at once, to show that each falls back and is reported by
// itself. The level counter is one-based and the character index zero-based, so with three of each
// the last good values are 3 and 2.
TEST_F(StartUpTest, AStoreFromALaterVersionPlaysTheFirstLevelAndCharacterAndSaysSo) {
    store.SetInt("LevelCount", 4);
    store.SetInt("SelectedCharIndex", 5);
    LevelLayout layout;
    layout.characterCount = 3;
    std::vector<LevelLayout> levels = NamedLevels(3);
    // The loop variable is a reference, so the count is changed in the list that Load gets and not
    // in copies.
    for (LevelLayout& each : levels) {
        each.characterCount = 3;
    }
    Load(levels);
    EXPECT_NE(Find("Level1"), nullptr);
    EXPECT_EQ(gameManager().selectedCharacterIndex, 0);
    EXPECT_TRUE(character(0).IsActiveSelf());
    EXPECT_TRUE(player().canBallThrown);

    std::vector<std::string> lines;
    // Other kinds of events are recorded in the same list, so the log lines are picked out first.
    // Their order is kept, which lets the checks below expect the level's message before the
    // character's.
    for (const FrameEvent& event : engine.events.Events()) {
        if (event.kind == "log") {
            lines.push_back(event.name);
        }
    }
    // An assertion and not an expectation, because the next lines index the vector and must not
    // run when it is shorter.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "The stored \"LevelCount\" 4 is beyond the 3 levels here; playing the first level.");
    EXPECT_EQ(lines[1], "The stored \"SelectedCharIndex\" 5 is beyond the 3 characters here; playing the first character.");
    // Nothing is rewritten behind the player's back: the next win sets the level counter anew.
    EXPECT_EQ(store.GetInt("LevelCount"), 4);
    EXPECT_EQ(store.GetInt("SelectedCharIndex"), 5);
}

// Index 2 is the last of three characters, so the test covers the upper end of the valid range.
TEST_F(StartUpTest, TheStoredCharacterIsActivatedAndOnlyIt) {
    store.SetInt("SelectedCharIndex", 2);
    LevelLayout layout;
    layout.characterCount = 3;
    Load(layout);
    EXPECT_EQ(gameManager().selectedCharacterIndex, 2);
    EXPECT_FALSE(character(0).IsActiveSelf());
    EXPECT_FALSE(character(1).IsActiveSelf());
    EXPECT_TRUE(character(2).IsActiveSelf());
    // canBallThrown serves as the sign that a controller was initialised: it is true on the chosen
    // character and still false on one that was left out.
    EXPECT_TRUE(character(2).GetComponent<PlayerController>()->canBallThrown);
    EXPECT_FALSE(character(0).GetComponent<PlayerController>()->canBallThrown) << "never initialised";
}

TEST_F(StartUpTest, StartGameSwapsTheScreensFixesTheNicknameAndSetsTheFlagOnce) {
    store.SetString("Nickname", "Marlin");
    Load(LevelLayout{});
    // The screens and the label are looked up once and kept by reference. That holds for the whole
    // test because no scene is loaded after this point.
    SceneObject& startScreen = *ui().startScreen;
    SceneObject& gameScreen = *ui().gameScreen;
    TextLabel& nick = *player().Object().FindChild("NickCanvas")->Child(0).GetComponent<TextLabel>();

    gameManager().StartGame();
    EXPECT_TRUE(gameManager().isGameStarted);
    EXPECT_FALSE(startScreen.IsActiveSelf());
    EXPECT_TRUE(gameScreen.IsActiveSelf());
    EXPECT_EQ(nick.text, "Marlin");

    // A second call changes nothing: not the screens, not the nickname.
    startScreen.SetActive(true);
    gameScreen.SetActive(false);
    // With the screens put back by hand and another name in the store, a StartGame that ran its
    // body again would show up in each of the checks below.
    store.SetString("Nickname", "Other");
    gameManager().StartGame();
    EXPECT_TRUE(startScreen.IsActiveSelf());
    EXPECT_FALSE(gameScreen.IsActiveSelf());
    EXPECT_EQ(nick.text, "Marlin");
    EXPECT_TRUE(gameManager().isGameStarted);
    EXPECT_FALSE(gameManager().isGameFinished);
}

TEST_F(StartUpTest, WithoutAStoredNicknameThePlayerIsCalledYou) {
    Play(LevelLayout{});
    EXPECT_EQ(player().Object().FindChild("NickCanvas")->Child(0).GetComponent<TextLabel>()->text, "You");
}

// One row of the table. The type and the two has-fields go into the layout; the rest is what the
// scene should show afterwards. The name becomes part of the test's name, so it must be unique and
// free of spaces.
struct SettingsCase {
    const char* name;
    LevelType type;
    bool hasOceanSound;
    bool hasSkybox;
    bool isSky;
    bool isWaterSound;
    bool isOceanShown;
    bool isPaletteColour;
};

class LevelSettingsTest : public GameFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(LevelSettingsTest, TheLevelAppliesItsSettings) {
    const SettingsCase& c = GetParam();
    LevelLayout layout;
    layout.type = c.type;
    layout.hasOceanSound = c.hasOceanSound;
    layout.hasSkybox = c.hasSkybox;
    // Picks the second palette entry. Only the plain type is expected to use it; the other types
    // leave the camera's colour as it was.
    layout.bgColorIndex = 1;
    layout.cameraPosition = {1.0f, 7.0f, -8.0f};
    // The background the camera keeps when the level does not set one. It has to match the colour
    // that the fixture's scene gives the camera.
    const ColorRgba authored = ColorRgba{0.2f, 0.3f, 0.4f, 1.0f};
    Load(layout);
    EXPECT_TRUE(follower().Position().IsIdentical(layout.cameraPosition)) << "follow target at the camera position";
    EXPECT_EQ(camera().isSkyClear, c.isSky);
    // Counts the start events and not just whether any exists, so a theme started twice by one
    // load fails too.
    EXPECT_EQ(CountEvents("sound", "WaterTheme"), c.isWaterSound ? 1 : 0);
    EXPECT_EQ(Find("Ocean")->IsActiveSelf(), c.isOceanShown);
    EXPECT_EQ(camera().backgroundColor, c.isPaletteColour ? palette[1] : authored);
}

// Each type runs with both flags on and both off. The plain type ignores them; the water type
// shows the ocean either way and follows the flags for sound and sky; the preview type follows the
// flags in the same way but keeps the ocean hidden.
INSTANTIATE_TEST_SUITE_P(
    Types, LevelSettingsTest,
    ::testing::Values(SettingsCase{"PlainIgnoresSoundAndSky", LevelType::Type_1, true, true, false, false, false, true},
                      SettingsCase{"PlainBare", LevelType::Type_1, false, false, false, false, false, true},
                      SettingsCase{"WaterWithSoundAndSky", LevelType::Type_2, true, true, true, true, true, false},
                      SettingsCase{"WaterBare", LevelType::Type_2, false, false, false, false, true, false},
                      SettingsCase{"PreviewWithSoundAndSky", LevelType::Type_3, true, true, true, true, false, false},
                      SettingsCase{"PreviewBare", LevelType::Type_3, false, false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, APreviewLevelSwitchesTheLineOnEvenWithoutAPreviewAndDrawsNothing) {
    // Set before the scene is built so that the line starts switched off; its being active later
    // is then the level's doing.
    isTrajectoryLineAuthored = false;
    LevelLayout layout;
    layout.type = LevelType::Type_3;
    layout.hasProjectory = false;
    layout.boxes[0].throwForce = 2.0f;
    Play(layout);
    EXPECT_TRUE(line().Object().IsActiveSelf());
    EXPECT_EQ(trajectory().lineRenderer.Get(), &line()) << "the scene's line becomes the preview's";

    // A press and a hold 100 units higher, without a release: the player is still aiming, which is
    // when a preview would be drawn.
    Press({500, 300, 0});
    Hold({500, 400, 0});
    EXPECT_EQ(line().PositionCount(), 0u) << "no preview without hasProjectory";
    EXPECT_TRUE(trajectory().LinePoints().empty());
}

// The counterpart to the preview level above: the same switched-off line, but a default layout,
// which is of the plain type. The line stays off and the preview is not given one.
TEST_F(StartUpTest, APlainLevelLeavesTheLineOff) {
    isTrajectoryLineAuthored = false;
    Load(LevelLayout{});
    EXPECT_FALSE(line().Object().IsActiveSelf());
    EXPECT_FALSE(trajectory().lineRenderer);
}

TEST_F(StartUpTest, BeforeStartGameNoCharacterActs) {
    Load(LevelLayout{});
    // Both positions are copied before anything happens, so the later checks compare with the old
    // values and not with the objects themselves.
    const Vec3 followerAt = follower().Position();
    const Vec3 ballAt = currentBall().Object().Position();
    // Moves the character away, so a follow target that was already at work would have to move
    // during the frames below.
    character(0).SetPosition({0.0f, 1.0f, 3.0f});
    Drag({500, 300, 0}, {500, 400, 0});
    Frames(5);
    EXPECT_FALSE(player().isNewBallReady);
    EXPECT_FALSE(player().isBallThrown);
    EXPECT_TRUE(player().canBallThrown);
    EXPECT_FALSE(animator().GetBool("isReady"));
    EXPECT_TRUE(follower().Position().IsIdentical(followerAt)) << "the follow target does not follow yet";
    // The ball is a simulated body, so a thousandth of a unit is allowed, whereas the follow
    // target has to be exactly where it was.
    EXPECT_TRUE(Near(currentBall().Object().Position(), ballAt, 1e-3f)) << "the ball stays on its stand";
    EXPECT_EQ(CountEvents("sound", "Throw"), 0);
}

TEST_F(StartUpTest, TheNicknameFacesTheCameraEveryFrameEvenBeforePlay) {
    Load(LevelLayout{});
    SceneObject& canvas = *player().Object().FindChild("NickCanvas");
    // Read once and used for both checks, so the test relies on the camera staying put before
    // play.
    const Vec3 cameraAt = camera().Object().Position();
    Frame();
    // The expected direction runs from the camera to the label and on, not from the label back to
    // the camera. Swapping the two operands would turn the label round.
    EXPECT_TRUE(canvas.Rotation().IsSameRotation(Quat::LookRotation(canvas.Position() - cameraAt), 1e-4f));

    // The character moves: the label turns with the new direction.
    character(0).SetPosition({4.0f, 1.0f, 6.0f});
    Frame();
    EXPECT_TRUE(canvas.Rotation().IsSameRotation(Quat::LookRotation(canvas.Position() - cameraAt), 1e-4f));
    EXPECT_FALSE(gameManager().isGameStarted);
}

TEST_F(StartUpTest, TwoConfettiCallsMakeOneInstanceThatGoesFiveSecondsAfterTheFirst) {
    Play(LevelLayout{});
    gameManager().ShowConfetti({1.0f, 2.0f, 3.0f});
    ASSERT_EQ(CountAlive("ConfettiEffect"), 1);
    EXPECT_TRUE(Find("ConfettiEffect")->Position().IsIdentical({1.0f, 2.0f, 3.0f}));
    RunSeconds(2.0f);
    // The second call comes at 2 s with another position. It must neither add an instance nor
    // extend the first one's life, so the count is what matters from here on.
    gameManager().ShowConfetti({9.0f, 9.0f, 9.0f});
    EXPECT_EQ(CountAlive("ConfettiEffect"), 1) << "made at most once per scene";
    RunSeconds(2.9f);
    EXPECT_EQ(CountAlive("ConfettiEffect"), 1) << "4.9 s after the first call";
    RunSeconds(0.2f);
    EXPECT_EQ(CountAlive("ConfettiEffect"), 0) << "5 s after the first call";
    // Brings the clock to 7.6 s, past the 7 s at which the second call's own five seconds end.
    RunSeconds(2.5f);
    EXPECT_EQ(CountAlive("ConfettiEffect"), 0) << "the second call's wait ends with nothing to make";
}

TEST_F(StartUpTest, EffectsAreMadeWhereTheyBelongAndGoAfterTheirTime) {
    Play(LevelLayout{});
    gameManager().ShowExplosionEffect({2.0f, 3.0f, 10.0f});
    gameManager().ShowBoxDestroyEffect({4.0f, 5.0f, 6.0f});
    // The same effect at another height. Unlike the confetti, these calls are not limited to one
    // instance.
    gameManager().ShowBoxDestroyEffect({4.0f, 7.5f, 6.0f});
    ASSERT_EQ(CountAlive("ExplosionEffect"), 1);
    // The explosion appears 1.25 units nearer along z than the point asked for: 10 becomes 8.75,
    // while x and y stay.
    EXPECT_TRUE(Find("ExplosionEffect")->Position().IsIdentical({2.0f, 3.0f, 8.75f}));
    EXPECT_EQ(CountAlive("BoxClearEffect"), 2) << "each call owns its own instance";
    RunSeconds(2.9f);
    EXPECT_EQ(CountAlive("ExplosionEffect"), 1);
    RunSeconds(0.2f);
    EXPECT_EQ(CountAlive("ExplosionEffect"), 0) << "3 s";
    EXPECT_EQ(CountAlive("BoxClearEffect"), 2);
    // The waits add up to 4.9 s here and to 5.1 s after the next one, so the clear effect is
    // checked on both sides of its five seconds, as the explosion was at 2.9 s and 3.1 s.
    RunSeconds(1.8f);
    EXPECT_EQ(CountAlive("BoxClearEffect"), 2);
    RunSeconds(0.2f);
    EXPECT_EQ(CountAlive("BoxClearEffect"), 0) << "5 s";
}

}  // namespace
}  // namespace tt::test
