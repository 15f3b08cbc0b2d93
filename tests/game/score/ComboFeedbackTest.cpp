// Combo pop-ups: the counter "X" + count where it is asked for, the message at (0, 5, z) with
// its praise text and emoji picked by the count, both gone after 0.99 s; which collected balls
// of the player show them; and how a pop-up looks over its life (facing the camera, fading).
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/score/ComboPopup.h"
#include "game/score/Score.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

// Checks combo pop-ups in two ways: by asking the score for them directly, and by dropping balls
// into a box so that the game asks. LoadWithPopups plays a level and then hands the score its two
// templates and the game manager its two lists. Alive finds the pop-ups by object name, and the
// tests take the last one found as the newest. Lifetimes are checked by running the scene's clock
// on past 0.99 s.
struct ComboFeedbackTest : GameFixture {
    const std::vector<std::string> praise{"Nice", "Good", "Great", "Super", "Wow", "Cool", "Sharp", "Ace", "Hot", "Epic"};
    std::vector<AssetPath> emoji;

    ComboFeedbackTest() {
        // Sixteen pictures against ten praise words, so the two lists run out at different counts
        // and their indexing can be told apart.
        for (int i = 0; i < 16; ++i) {
            const std::string name = "emoji/" + std::to_string(i) + ".png";
            emoji.push_back({name, "/content/" + name});
        }
    }

    // The order of creation matters: the text is child 0 and the picture, if there is one, child
    // 1, and the tests reach them by those indices.
    static SceneObject& PopupTree(Scene& scene, SceneObject* parent, const char* name, bool hasImage) {
        SceneObject& top = scene.CreateObject(name, parent);
        top.AddComponent<ComboPopup>();
        scene.CreateObject("Text", &top).AddComponent<TextLabel>();
        if (hasImage) {
            scene.CreateObject("Emoji", &top).AddComponent<SpriteRenderer>();
        }
        return top;
    }

    /// A plain level whose score has both pop-up templates and the game manager both lists.
    void LoadWithPopups(int capacity = 6) {
        LevelLayout level;
        level.boxes = {BoxLayout{capacity}};
        Play(level);
        // The templates go in after Play, because score() belongs to the level that Play sets up.
        score().comboFeedbackTextPrefab = MakeTemplate(
            "templates/combo_counter",
            [](Scene& s, SceneObject* parent) -> SceneObject& { return PopupTree(s, parent, "ComboCounter", false); });
        score().comboFeedbackTextPrefab_2 = MakeTemplate(
            "templates/combo_message",
            [](Scene& s, SceneObject* parent) -> SceneObject& { return PopupTree(s, parent, "ComboMessage", true); });
        // These lists serve the pop-ups that come from collected balls; a direct call to
        // CreateComboFeedback2 brings its own.
        gameManager().feedbacks = praise;
        gameManager().emojiSprites = emoji;
    }

    std::vector<SceneObject*> Alive(const std::string& name) const {
        std::vector<SceneObject*> found;
        scene().ForEachObject([&](SceneObject& object) {
            // An object marked as destroyed can still be visited, so it is left out here.
            if (object.name == name && !object.IsDestroyed()) {
                found.push_back(&object);
            }
        });
        return found;
    }
    static std::string TextOf(const SceneObject& popup) { return popup.Child(0).GetComponent<TextLabel>()->text; }
};

TEST_F(ComboFeedbackTest, CounterShowsXAndTheCountWhereAskedFor099Seconds) {
    LoadWithPopups();
    score().CreateComboFeedback(12, {1.0f, 2.0f, 3.0f});
    auto shown = Alive("ComboCounter");
    ASSERT_EQ(shown.size(), 1u) << "shown from the same frame on";
    EXPECT_EQ(TextOf(*shown[0]), "X12");
    EXPECT_TRUE(Near(shown[0]->Position(), {1.0f, 2.0f, 3.0f}, 1e-5f));
    RunSeconds(0.98f);
    EXPECT_EQ(Alive("ComboCounter").size(), 1u);
    // Brings the time run to 1.00 s, just past the limit, after the check at 0.98 s just before
    // it.
    RunSeconds(0.02f);
    EXPECT_TRUE(Alive("ComboCounter").empty()) << "gone after 0.99 s";
}

TEST_F(ComboFeedbackTest, MessageStandsAtZeroFiveAndTheCallersZ) {
    LoadWithPopups();
    score().CreateComboFeedback2(praise, emoji, 3, {7.0f, 8.0f, 9.0f});
    auto shown = Alive("ComboMessage");
    ASSERT_EQ(shown.size(), 1u);
    // Only z comes from the caller: (7, 8, 9) gives (0, 5, 9).
    EXPECT_TRUE(Near(shown[0]->Position(), {0.0f, 5.0f, 9.0f}, 1e-5f));
    RunSeconds(1.0f);
    EXPECT_TRUE(Alive("ComboMessage").empty());
}

TEST_F(ComboFeedbackTest, TheCountPicksTheTextWrappedByTensAndTheImageUnwrapped) {
    LoadWithPopups();
    struct Case {
        int count;
        int text;   // index into the praise list
        int image;  // index into the emoji list; -1: none (past the list)
    } cases[] = {
        {1, 0, 1}, {3, 2, 3}, {10, 9, 10}, {11, 0, 11}, {15, 4, 15}, {16, 5, -1}, {20, 9, -1}, {25, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The text index is (count - 1) modulo 10: count 10 gives 9, 11 starts again at 0, and 25
        // gives 24 modulo 10 = 4. The picture is taken at the count itself, so 15 is the last
        // count that has one.
        EXPECT_EQ(Score::FeedbackIndex(c.count), c.text);
        score().CreateComboFeedback2(praise, emoji, c.count, {});
        SceneObject& popup = *Alive("ComboMessage").back();
        EXPECT_EQ(TextOf(popup), praise[static_cast<std::size_t>(c.text)]);
        SceneObject& image = popup.Child(1);
        if (c.image >= 0) {
            EXPECT_TRUE(image.IsActiveSelf());
            EXPECT_EQ(image.GetComponent<SpriteRenderer>()->sprite.path, emoji[static_cast<std::size_t>(c.image)].path);
        } else {
            // Only the picture is switched off; the praise text still shows, as checked above.
            EXPECT_FALSE(image.IsActiveSelf()) << "no entry for this count: no picture";
        }
        // Clears the pop-up away before the next row, so that row finds only its own.
        popup.Destroy();
        Frame();
    }
    // Zero has no place in the one-based rule, where it would give index -1.
    score().CreateComboFeedback2(praise, emoji, 0, {});
    EXPECT_TRUE(Alive("ComboMessage").empty()) << "a count below 1 praises nothing";
}

TEST_F(ComboFeedbackTest, CollectedBallsOfThePlayerShowTheCounterFromTwoAndAMessageEveryThird) {
    // Four balls go into a box for eight, so the box does not fill up during the test.
    LoadWithPopups(8);
    struct Step {
        int counters;  // counter pop-ups alive after this ball
        int messages;
        const char* lastCounter;
    } steps[] = {
        {0, 0, ""},    // combo 1: nothing
        {1, 0, "X2"},  // combo 2: the counter
        {2, 1, "X3"},  // combo 3: the counter and a message
        {3, 1, "X4"},
    };
    // Four spots apart from one another, so that no ball is dropped onto the one before.
    const Vec3 spots[] = {{-0.45f, 0.0f, -0.45f}, {0.45f, 0.0f, -0.45f}, {-0.45f, 0.0f, 0.45f}, {0.45f, 0.0f, 0.45f}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        DropBallInto(0, 0, spots[i]);
        const auto counters = Alive("ComboCounter");
        // Earlier pop-ups are counted too, so the counter of the second ball must still be alive
        // when the fourth is in; the drops have to fit within its 0.99 s.
        ASSERT_EQ(static_cast<int>(counters.size()), step.counters) << step.lastCounter;
        EXPECT_EQ(static_cast<int>(Alive("ComboMessage").size()), step.messages) << step.lastCounter;
        if (!counters.empty()) {
            SceneObject& newest = *counters.back();
            EXPECT_EQ(TextOf(newest), step.lastCounter);
            EXPECT_GT(newest.Position().y, trigger(0).Position().y) << "over the box";
        }
    }
    // The one message is from the third ball: text index 3 - 1 = 2, picture index 3. Its x stays
    // 0, while its z is that of the box's trigger.
    const auto messages = Alive("ComboMessage");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(TextOf(*messages[0]), praise[2]);
    EXPECT_EQ(messages[0]->Child(1).GetComponent<SpriteRenderer>()->sprite.path, emoji[3].path);
    EXPECT_NEAR(messages[0]->Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(messages[0]->Position().z, trigger(0).Position().z, 1e-4f);

    RunSeconds(1.0f);
    EXPECT_TRUE(Alive("ComboCounter").empty());
    EXPECT_TRUE(Alive("ComboMessage").empty());
}

TEST_F(ComboFeedbackTest, PopupFacesTheCameraAndFadesOutOverItsLife) {
    LoadWithPopups();
    score().CreateComboFeedback(2, {0.0f, 3.0f, 8.0f});
    // Gives the pop-up a frame to turn and fade before it is measured.
    Frame();
    SceneObject& popup = *Alive("ComboCounter").front();
    const ComboPopup& look = *popup.GetComponent<ComboPopup>();
    const TextLabel& label = *popup.Child(0).GetComponent<TextLabel>();
    // The direction runs from the camera to the pop-up, so the pop-up's forward axis points away
    // from the camera.
    const Vec3 towardsPopup = (popup.Position() - camera().Object().Position()).Normalized();
    EXPECT_TRUE(Near(popup.Forward(), towardsPopup, 1e-3f));
    EXPECT_NEAR(label.color.a, 1.0f - look.Age() / 0.99f, 1e-4f);
    const float startY = popup.Position().y;
    RunSeconds(0.5f);
    EXPECT_GT(popup.Position().y, startY) << "drifts up";
    // The opacity falls in a straight line from 1 to 0 over 0.99 s. At an age of 0.5 s it is 1 -
    // 0.5 / 0.99, about 0.49, and the frame already run lowers it slightly, hence the bounds of
    // 0.4 and 0.55 below.
    EXPECT_NEAR(label.color.a, 1.0f - look.Age() / 0.99f, 1e-4f);
    EXPECT_LT(label.color.a, 0.55f);
    EXPECT_GT(label.color.a, 0.4f);
}

}  // namespace
}  // namespace tt::test
